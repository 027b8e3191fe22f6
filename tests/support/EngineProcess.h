#ifndef ORVEX_TESTS_ENGINEPROCESS_H
#define ORVEX_TESTS_ENGINEPROCESS_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orvex::Testing {

// The engine of this build, with the emulator that runs it where there is one: the words
// of the command, separated by '|'.
inline std::vector<std::string> engineCommand() {
    std::vector<std::string> words;
    std::string command = ORVEX_ENGINE_COMMAND;
    std::size_t start = 0;
    for (std::size_t end; (end = command.find('|', start)) != std::string::npos; start = end + 1)
        words.push_back(command.substr(start, end - start));
    words.push_back(command.substr(start));
    return words;
}

// The real engine program running in a working folder, its standard streams on pipes.
// Reads are bounded in time, so a hung engine fails a test instead of stopping the suite.
class EngineProcess {
public:
    explicit EngineProcess(const std::string& folder, const std::vector<std::string>& arguments = {}) {
        // Closed on exec: an engine started later must not hold this one's pipes open.
        int input[2], output[2], errors[2];
        if (pipe2(input, O_CLOEXEC) || pipe2(output, O_CLOEXEC) || pipe2(errors, O_CLOEXEC))
            throw std::runtime_error("cannot make pipes");
        // An engine that has ended makes a write fail instead of stopping the tests.
        signal(SIGPIPE, SIG_IGN);
        std::vector<std::string> words = engineCommand();
        words.insert(words.end(), arguments.begin(), arguments.end());
        mPid = fork();
        if (mPid < 0) throw std::runtime_error("cannot start the engine");
        if (mPid == 0) {
            dup2(input[0], 0);
            dup2(output[1], 1);
            dup2(errors[1], 2);
            for (int fd : {input[0], input[1], output[0], output[1], errors[0], errors[1]}) close(fd);
            signal(SIGPIPE, SIG_DFL);
            if (chdir(folder.c_str()) != 0) _exit(126);
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        close(errors[1]);
        mInput = input[1];
        mOutput = output[0];
        mErrors = errors[0];
    }

    ~EngineProcess() {
        closeInput();
        if (mPid > 0 && !mExited) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mOutput >= 0) close(mOutput);
        if (mErrors >= 0) close(mErrors);
    }
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    pid_t pid() const { return mPid; }

    void send(const std::string& text) {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t count = write(mInput, text.data() + written, text.size() - written);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) throw std::runtime_error("the engine does not read its input");
            written += static_cast<std::size_t>(count);
        }
    }

    void closeInput() {
        if (mInput >= 0) close(mInput);
        mInput = -1;
    }

    // The next line of standard output, without its line end; false at the end of the
    // output or when none came within the seconds.
    bool readLine(std::string& line, double seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const std::size_t end = mPending.find('\n');
            if (end != std::string::npos) {
                line = mPending.substr(0, end);
                mPending.erase(0, end + 1);
                return true;
            }
            if (mOutput < 0) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            if (!readSome(static_cast<int>(left.count()))) return false;
        }
    }

    // Lines up to and including the first that begins with the prefix; empty when the
    // output ended or the time ran out first. Every line read is kept in transcript().
    std::string readUntil(const std::string& prefix, double seconds = 30) {
        std::string line;
        while (readLine(line, seconds)) {
            mTranscript += line + "\n";
            if (line.compare(0, prefix.size(), prefix) == 0) return line;
        }
        return "";
    }

    // Everything the engine writes until it ends, and its exit status (-1 when it had to
    // be killed after the seconds, or did not end normally).
    int finish(double seconds = 60) {
        closeInput();
        std::string line;
        while (readLine(line, seconds)) mTranscript += line + "\n";
        mTranscript += mPending;
        mPending.clear();
        drainErrors();
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (waitpid(mPid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(mPid, SIGKILL);
                waitpid(mPid, &status, 0);
                mExited = true;
                return -1;
            }
            usleep(1000);
        }
        mExited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& transcript() const { return mTranscript; }
    const std::string& errors() const { return mErrorText; }

private:
    // Waits for either stream; standard output goes to the pending text, the error stream
    // to its own. False when the time ran out or standard output ended.
    bool readSome(int milliseconds) {
        pollfd streams[2] = {{mOutput, POLLIN, 0}, {mErrors, POLLIN, 0}};
        const int ready = poll(streams, mErrors >= 0 ? 2 : 1, milliseconds);
        if (ready <= 0) return ready < 0 && errno == EINTR;
        char buffer[4096];
        if (mErrors >= 0 && streams[1].revents) {
            const ssize_t count = read(mErrors, buffer, sizeof buffer);
            if (count > 0) mErrorText.append(buffer, static_cast<std::size_t>(count));
            else { close(mErrors); mErrors = -1; }
        }
        if (streams[0].revents) {
            const ssize_t count = read(mOutput, buffer, sizeof buffer);
            if (count <= 0) {
                close(mOutput);
                mOutput = -1;
                return false;
            }
            mPending.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    void drainErrors() {
        char buffer[4096];
        while (mErrors >= 0) {
            pollfd stream = {mErrors, POLLIN, 0};
            if (poll(&stream, 1, 10000) <= 0) break;
            const ssize_t count = read(mErrors, buffer, sizeof buffer);
            if (count <= 0) { close(mErrors); mErrors = -1; }
            else mErrorText.append(buffer, static_cast<std::size_t>(count));
        }
    }

    pid_t mPid = -1;
    int mInput = -1;
    int mOutput = -1;
    int mErrors = -1;
    bool mExited = false;
    std::string mPending;
    std::string mTranscript;
    std::string mErrorText;
};

}  // namespace Orvex::Testing

#endif
