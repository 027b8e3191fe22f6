#ifndef ORVEX_SERIALIZABLE_H
#define ORVEX_SERIALIZABLE_H

#include <iosfwd>

namespace utility {

// An object with a text form of its own, written to and read from text streams.
class Serializable {
public:
    virtual ~Serializable();

    virtual void write(std::ostream& out) const = 0;
    virtual void read(std::istream& in) = 0;
};

std::ostream& operator<<(std::ostream& out, const Serializable& object);
std::istream& operator>>(std::istream& in, Serializable& object);

}  // namespace utility

#endif
