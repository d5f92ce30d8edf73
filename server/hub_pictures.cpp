#include "hub_pictures.h"

#include "data/json/json_input.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace rurevuru::server {

namespace {

// No picture's identifier is longer; a longer one names none of them.
constexpr std::size_t kMaxIdBytes = 256;
// Longer than any number a hub holds.
constexpr std::size_t kMaxNumberBytes = 512;
// The longest name the check looks for, and one more to tell a longer name from it.
constexpr std::size_t kMaxNameBytes = 9;

void appendUtf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Reads "XXXX" of a "\uXXXX" through `next` (a byte, -1 at the end).
template <typename Next> std::optional<std::uint32_t> hex4(Next next)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = next();
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= std::uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= std::uint32_t(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

// The code point of a "\u" escape whose "\u" was read, a surrogate pair read whole.
template <typename Next> std::optional<std::uint32_t> escapedCode(Next next)
{
    const std::optional<std::uint32_t> first = hex4(next);
    if (!first || (*first >= 0xDC00 && *first <= 0xDFFF))
        return std::nullopt;
    if (*first < 0xD800 || *first > 0xDBFF)
        return first;
    if (next() != '\\' || next() != 'u')
        return std::nullopt;
    const std::optional<std::uint32_t> second = hex4(next);
    if (!second || *second < 0xDC00 || *second > 0xDFFF)
        return std::nullopt;
    return 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00);
}

// The byte a one-letter escape stands for, or -1.
int escapedByte(int letter)
{
    switch (letter) {
    case '"':
    case '\\':
    case '/':
        return letter;
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return -1;
    }
}

// The bytes of a JSON string's content as stored, its escapes decoded as they come.
class Decoded
{
public:
    explicit Decoded(std::string_view escaped) : m_text(escaped) {}

    bool failed = false;
    std::size_t taken = 0; // bytes decoded so far

    // The next byte; -1 at the end, and where the text breaks off.
    int next()
    {
        if (m_pendingAt < m_pending.size()) {
            ++taken;
            return static_cast<unsigned char>(m_pending[m_pendingAt++]);
        }
        if (m_at >= m_text.size())
            return -1;
        const auto c = static_cast<unsigned char>(m_text[m_at++]);
        if (c < 0x20)
            return fail();
        if (c != '\\') {
            ++taken;
            return c;
        }
        const int letter = raw();
        if (letter != 'u') {
            const int byte = escapedByte(letter);
            taken += byte < 0 ? 0 : 1;
            return byte < 0 ? fail() : byte;
        }
        const std::optional<std::uint32_t> code = escapedCode([this] { return raw(); });
        if (!code)
            return fail();
        m_pending.clear();
        m_pendingAt = 0;
        appendUtf8(*code, m_pending);
        return next();
    }

private:
    int raw() { return m_at < m_text.size() ? static_cast<unsigned char>(m_text[m_at++]) : -1; }

    int fail()
    {
        failed = true;
        m_at = m_text.size();
        m_pending.clear();
        m_pendingAt = 0;
        return -1;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_pending; // the UTF-8 of a "\u" escape
    std::size_t m_pendingAt = 0;
};

// A value, bounded: what the check needs of a name or an identifier.
struct Captured
{
    std::string text;
    bool whole = true; // false: longer than the bound, cut there
    std::size_t bound = 0;

    void add(char c)
    {
        if (text.size() < bound)
            text += c;
        else
            whole = false;
    }
};

// Walks a hub's JSON as strictly as the parser does, holding only the names and
// identifiers it looks at; every walk returns false where the text is not JSON.
class HubWalker
{
public:
    explicit HubWalker(std::string_view escaped) : m_in(escaped)
    {
        advance();
        // The parser skips a byte order mark at the start.
        if (m_c == 0xEF) {
            advance();
            const bool bom = m_c == 0xBB && (advance(), m_c == 0xBF);
            m_c = bom ? (advance(), m_c) : -2;
        }
    }

    bool read(std::vector<QString>& ids)
    {
        skipSpace();
        const bool read =
            m_c == '{' ? object(1, [&](const Captured& name) { return topMember(name, ids); }) : value(1);
        skipSpace();
        // The parser ends its input at a zero byte after the document, yet counts the
        // nesting of what follows it: such a hub is refused here, whatever follows.
        if (!read || m_c != -1 || m_in.failed)
            return false;
        const json::Limits limits = json::inputLimits(m_in.taken);
        return m_values <= limits.maxValues && m_containers <= limits.maxContainers;
    }

private:
    void advance() { m_c = m_in.next(); }

    void skipSpace()
    {
        while (m_c == ' ' || m_c == '\t' || m_c == '\n' || m_c == '\r')
            advance();
    }

    bool expect(char c)
    {
        skipSpace();
        if (m_c != c)
            return false;
        advance();
        return true;
    }

    bool opened(int depth)
    {
        ++m_values;
        ++m_containers;
        return depth <= json::maxNesting;
    }

    // `member` reads each member's value once its name is read, the cursor on the value.
    template <typename Member> bool object(int depth, Member member)
    {
        if (!opened(depth) || !expect('{'))
            return false;
        if (expect('}'))
            return true;
        std::size_t members = 0;
        do {
            skipSpace();
            Captured name{{}, true, kMaxNameBytes};
            if (m_c != '"' || !string(&name) || !expect(':') || ++members > json::maxInputMembers)
                return false;
            skipSpace();
            if (!member(name))
                return false;
        } while (expect(','));
        return expect('}');
    }

    template <typename Element> bool array(int depth, Element element)
    {
        if (!opened(depth) || !expect('['))
            return false;
        if (expect(']'))
            return true;
        do {
            skipSpace();
            if (!element())
                return false;
        } while (expect(','));
        return expect(']');
    }

    // Of a key given twice the last counts, so a second "maps" starts the list again.
    bool topMember(const Captured& name, std::vector<QString>& ids)
    {
        if (!name.whole || name.text != "maps")
            return value(2);
        ids.clear();
        if (m_c != '[')
            return value(2);
        return array(2, [&] {
            if (m_c != '{')
                return value(3);
            std::optional<QString> id;
            const bool read = object(3, [&](const Captured& key) {
                return key.whole && key.text == "image_id" ? imageId(id) : value(4);
            });
            if (id)
                ids.push_back(*id);
            return read;
        });
    }

    // A picture's identifier as the text of its value; null, a list or an object names none.
    bool imageId(std::optional<QString>& id)
    {
        id.reset();
        Captured text{{}, true, kMaxIdBytes};
        if (m_c == '{' || m_c == '[')
            return value(4);
        if (m_c == '"') {
            if (!string(&text))
                return false;
            if (text.whole)
                id = QString::fromStdString(text.text);
            return true;
        }
        if (!scalar(&text))
            return false;
        if (text.text != "null" && text.whole)
            if (const std::optional<Json> parsed = json::tryParse(text.text))
                id = json::textOf(*parsed);
        return true;
    }

    bool value(int depth)
    {
        if (m_c == '{')
            return object(depth, [&](const Captured&) { return value(depth + 1); });
        if (m_c == '[')
            return array(depth, [&] { return value(depth + 1); });
        if (m_c == '"')
            return string(nullptr);
        return scalar(nullptr);
    }

    // A number, true, false or null.
    bool scalar(Captured* text)
    {
        ++m_values;
        for (const char* word : {"true", "false", "null"})
            if (m_c == word[0])
                return literal(word, text);
        return number(text);
    }

    bool literal(const char* word, Captured* text)
    {
        for (const char* c = word; *c != '\0'; ++c) {
            if (m_c != *c)
                return false;
            if (text != nullptr)
                text->add(*c);
            advance();
        }
        return true;
    }

    // Takes the current byte when it is a digit (any, or 1-9 when `nonZero`).
    bool digit(Captured* text, bool nonZero = false)
    {
        if (m_c < (nonZero ? '1' : '0') || m_c > '9')
            return false;
        if (text != nullptr)
            text->add(char(m_c));
        advance();
        return true;
    }

    bool sign(Captured* text, const char* signs)
    {
        if (m_c < 0 || std::string_view(signs).find(char(m_c)) == std::string_view::npos)
            return false;
        if (text != nullptr)
            text->add(char(m_c));
        advance();
        return true;
    }

    // The parser refuses a number too large for a double; one longer than any a hub holds
    // is refused here unread, as it might be.
    bool number(Captured* text)
    {
        Captured own{{}, true, kMaxNumberBytes};
        sign(&own, "-");
        // A leading zero stands alone; a digit after it is refused by what reads on.
        if (!sign(&own, "0")) {
            if (!digit(&own, true))
                return false;
            while (digit(&own)) {
            }
        }
        if (sign(&own, ".")) {
            if (!digit(&own))
                return false;
            while (digit(&own)) {
            }
        }
        if (sign(&own, "eE")) {
            sign(&own, "+-");
            if (!digit(&own))
                return false;
            while (digit(&own)) {
            }
        }
        if (!own.whole || !finite(own.text))
            return false;
        for (const char c : own.text)
            if (text != nullptr)
                text->add(c);
        return true;
    }

    static bool finite(std::string number)
    {
        // As the parser reads it: in the locale's own decimal point.
        std::replace(number.begin(), number.end(), '.', *std::localeconv()->decimal_point);
        return std::isfinite(std::strtod(number.c_str(), nullptr));
    }

    bool string(Captured* text)
    {
        ++m_values;
        advance(); // the opening quote
        while (m_c != '"') {
            if (m_c < 0x20)
                return false; // the end, or a control character
            if (m_c == '\\') {
                if (!escape(text))
                    return false;
            } else if (!utf8(text)) {
                return false;
            }
        }
        advance();
        return true;
    }

    bool escape(Captured* text)
    {
        advance();
        const int byte = escapedByte(m_c);
        if (m_c == 'u') {
            const std::optional<std::uint32_t> code = escapedCode([this] {
                advance();
                return m_c;
            });
            if (!code)
                return false;
            std::string bytes;
            appendUtf8(*code, bytes);
            for (const char c : bytes)
                if (text != nullptr)
                    text->add(c);
        } else if (byte < 0) {
            return false;
        } else if (text != nullptr) {
            text->add(char(byte));
        }
        advance();
        return true;
    }

    // One character of a string, as well-formed UTF-8 as the parser asks.
    bool utf8(Captured* text)
    {
        const int lead = m_c;
        int more = 0;
        int low = 0x80;
        int high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            more = 3;
        else if (lead >= 0x80)
            return false;
        low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : low;
        high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : high;
        for (int i = 0; i <= more; ++i) {
            if (i > 0 && (m_c < (i == 1 ? low : 0x80) || m_c > (i == 1 ? high : 0xBF)))
                return false;
            if (text != nullptr)
                text->add(char(m_c));
            advance();
        }
        return true;
    }

    Decoded m_in;
    int m_c = -1; // the byte under the cursor; -1 at the end
    std::size_t m_values = 0;
    std::size_t m_containers = 0;
};

} // namespace

bool addTextHubPictures(std::string_view escaped, std::set<QString>& used)
{
    std::vector<QString> ids;
    if (!HubWalker(escaped).read(ids))
        return false;
    used.insert(ids.begin(), ids.end());
    return true;
}

} // namespace rurevuru::server
