#pragma once

#include <QtGlobal>
#include <string_view>

namespace rurevuru::server {

// What a JSON body may cost once read into values, estimated from its text as it arrives,
// without parsing it: its bytes twice (the body, and the texts taken out of it), and for
// every list, object, member and element a share of what such a value takes in memory.
// Strings are skipped whole, so a picture sent as one long text costs about its size,
// while the densest text the input limits let through (objects of three short texts side
// by side) comes to the most any body may cost: kMaxBytesPerByte times its size.
class BodyCost
{
public:
    // The densest text measured with the hostile probe took about 15 times its size.
    static constexpr qint64 kMaxBytesPerByte = 16;
    static constexpr qint64 kBytesPerText = 2;
    // A ",", ":" or an opening bracket outside a string starts a value or a member.
    static constexpr qint64 kBytesPerItem = 56;
    // A list or an object allocates its storage apart.
    static constexpr qint64 kBytesPerContainer = 64;

    void feed(std::string_view text);
    qint64 cost() const;
    void reset() { *this = BodyCost(); }

private:
    qint64 m_bytes = 0;
    qint64 m_items = 0;
    qint64 m_containers = 0;
    bool m_inString = false;
    bool m_escaped = false;
};

} // namespace rurevuru::server
