/*
 * Stream operators that pass the stream to the object's virtual write or read and return it, so
 * calls chain.
 */
#include "game/Serializable.h"

#include <istream>
#include <ostream>

namespace utility {

Serializable::~Serializable() = default;

std::ostream& operator<<(std::ostream& out, const Serializable& object) {
    object.write(out);
    return out;
}

std::istream& operator>>(std::istream& in, Serializable& object) {
    object.read(in);
    return in;
}

}  // namespace utility
