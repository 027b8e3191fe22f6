# Shared by the tool checks: a fresh working folder, removed on exit, and failure reports.
# The tools write into their working folder and the checks run in parallel.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/orvex-tool-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# expect_line FILE N REGEX: line N of the file matches the extended regular expression.
expect_line() {
  local line
  line=$(sed -n "$2p" "$1")
  [[ $line =~ $3 ]] || fail "$1 line $2: '$line' does not match '$3'"
}

# aborting COMMAND...: runs a command that may end through abort() with its output in
# out.txt and err.txt, without the shell's report of the signal; its status is returned.
aborting() {
  ("$@" > out.txt 2> err.txt; exit $?) 2> /dev/null
}
