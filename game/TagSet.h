#ifndef ORVEX_TAGSET_H
#define ORVEX_TAGSET_H

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "game/Serializable.h"

namespace Orvex {

// The tag pair section of a PGN record. The seven roster tags are always there and come
// first, in roster order; the other tags follow in byte order of their names.
class TagSet : public virtual utility::Serializable {
public:
    TagSet();
    ~TagSet() override;

    // An absent name is added with an empty value, and written from then on.
    std::string get(const std::string& name);
    void set(const std::string& name, const std::string& value);

    void write(std::ostream& out) const override;
    // One tag line when the tag is present, nothing otherwise.
    void writeTag(std::ostream& out, const std::string& name) const;
    // Tag pairs up to the first character that is not '['; a malformed pair fails the
    // stream, which ends the reading.
    void read(std::istream& in) override;
    void readTag(std::istream& in);

    std::map<std::string, std::string>& tags() { return mTags; }
    const std::map<std::string, std::string>& tags() const { return mTags; }

private:
    std::map<std::string, std::string> mTags;
    std::vector<std::string> mRoster;
};

}  // namespace Orvex

#endif
