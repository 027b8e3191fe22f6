/*
 * Declares the two sides of the game as subclasses of an abstract colour with constexpr
 * constructors, so both instances can be built at compile time. Code tells sides apart by
 * comparing a colour pointer with white or black.
 */
#ifndef ORVEX_COLOR_H
#define ORVEX_COLOR_H

namespace Orvex {
namespace Representation {

// A side of the game. Exactly two instances exist, compared by identity.
class Color {
public:
    virtual ~Color() = default;
    virtual bool isWhite() const = 0;
    virtual bool isBlack() const = 0;
    virtual const Color* opponent() const = 0;

protected:
    // Protected, so only the two side classes can construct a colour.
    constexpr Color() = default;
};

class White : public Color {
public:
    constexpr White() = default;
    bool isWhite() const override { return true; }
    bool isBlack() const override { return false; }
    const Color* opponent() const override;
};

class Black : public Color {
public:
    constexpr Black() = default;
    bool isWhite() const override { return false; }
    bool isBlack() const override { return true; }
    const Color* opponent() const override;
};

// The two instances; opponent on one returns the other.
extern const Color* const white;
extern const Color* const black;

}  // namespace Representation
}  // namespace Orvex

#endif
