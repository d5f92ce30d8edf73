/*
 * Checks JSON text and appends it without its whitespace in one pass, building no tree.
 * appendCompactCopy notes the output's length and runs a CompactCopier, whose methods descend by
 * the first character of each value and share one read position. Each token is appended once it is
 * accepted, so a refusal at any depth, passed straight up as false, can leave a partial copy for
 * appendCompactCopy to cut off. A method that reads a token starts on its first character and, on
 * success, ends just past its last.
 */
#include "data/json/compact_json.h"

#include "data/json/json_util.h"
#include "data/json/utf8_sequence.h"

namespace rurevuru::json {

namespace {

// A recursive reader that copies what it accepts; any refusal abandons the whole copy.
class CompactCopier
{
public:
    CompactCopier(std::string& out, std::string_view text) : m_out(out), m_text(text) {}

    bool run()
    {
        skipSpace();
        // Only a null at the top is refused; one inside a list or object goes through literal().
        if (m_text.substr(m_at, 4) == "null")
            return false; // a document of null reads as an empty one: the caller's parse says so
        if (!value(0))
            return false;
        skipSpace();
        // Text left after the value refuses the copy: in "{} 1" the position stops at the 1, short
        // of the size.
        return m_at == m_text.size();
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return m_text[m_at]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    bool literal(std::string_view word)
    {
        // Only the word's own length is compared; "truex" is refused by the caller, which finds x
        // where a comma, a closing bracket or the end must be.
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_out.append(word);
        m_at += word.size();
        return true;
    }

    bool value(int depth)
    {
        if (atEnd())
            return false;
        switch (peek()) {
        case '{':
            return container(depth, '}', true);
        case '[':
            return container(depth, ']', false);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    bool container(int depth, char close, bool isObject)
    {
        // `depth` counts the containers already open, so exactly maxNesting of them may nest,
        // which also bounds the recursion.
        if (depth + 1 > maxNesting)
            return false;
        m_out.push_back(peek());
        ++m_at;
        skipSpace();
        // Emptiness is settled before the loop, so a value must follow every comma: in "[1,]" the
        // bracket reaches number(), which finds no digit and refuses.
        if (!atEnd() && peek() == close) {
            m_out.push_back(close);
            ++m_at;
            return true;
        }
        while (true) {
            if (isObject) {
                if (atEnd() || peek() != '"' || !string())
                    return false;
                skipSpace();
                if (atEnd() || peek() != ':')
                    return false;
                m_out.push_back(':');
                ++m_at;
                skipSpace();
            }
            if (!value(depth + 1))
                return false;
            skipSpace();
            if (atEnd())
                return false;
            if (peek() == close) {
                m_out.push_back(close);
                ++m_at;
                return true;
            }
            if (peek() != ',')
                return false;
            m_out.push_back(',');
            ++m_at;
            skipSpace();
        }
    }

    // Whole numbers that read back as integers and are written back the same: an optional
    // minus, no leading zero, no "-0", at most 18 digits (always inside 64 bits).
    bool number()
    {
        const std::size_t start = m_at;
        if (peek() == '-')
            ++m_at;
        const std::size_t digits = m_at;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++m_at;
        const std::size_t count = m_at - digits;
        // A count of 0 also refuses any character that starts no value, as value() sends those
        // here.
        if (count == 0 || count > 18)
            return false;
        // `digits > start` means a minus was read: "0" passes, while "-0" is refused because it
        // parses to the integer 0 and dumps without its sign.
        if (m_text[digits] == '0' && (count > 1 || digits > start))
            return false;
        if (!atEnd() && (peek() == '.' || peek() == 'e' || peek() == 'E'))
            return false;
        m_out.append(m_text.substr(start, m_at - start));
        return true;
    }

    // The escapes the dump writes: \" \\ \b \f \n \r \t, and \u00xx (lower case) for the
    // other control characters; every other character as itself.
    bool escape()
    {
        if (m_at + 1 >= m_text.size())
            return false;
        const char c = m_text[m_at + 1];
        if (c == '"' || c == '\\' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't') {
            m_at += 2;
            return true;
        }
        // The length test must precede the reads of the last two digits below.
        if (c != 'u' || m_text.substr(m_at + 2, 2) != "00" || m_at + 6 > m_text.size())
            return false;
        const auto hex = [](char h) {
            return (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
        };
        const int high = hex(m_text[m_at + 4]);
        const int low = hex(m_text[m_at + 5]);
        if (high < 0 || low < 0)
            return false;
        const int code = high * 16 + low;
        if (code >= 0x20 || code == '\b' || code == '\f' || code == '\n' || code == '\r' || code == '\t')
            return false;
        m_at += 6;
        return true;
    }

    // One UTF-8 sequence of two to four bytes, well formed.
    bool multibyte()
    {
        const char* at = m_text.data() + m_at;
        const std::size_t length = json::utf8SequenceLength(at, m_text.data() + m_text.size());
        m_at += length;
        return length != 0;
    }

    // Escapes and multibyte sequences only move the position; the whole string, quotes included,
    // is then appended in one piece, since what was accepted is already in the dump's form.
    bool string()
    {
        const std::size_t start = m_at;
        ++m_at;
        while (true) {
            if (atEnd())
                return false;
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"')
                break;
            if (c == '\\') {
                if (!escape())
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++m_at;
            } else if (!multibyte()) {
                return false;
            }
        }
        ++m_at;
        m_out.append(m_text.substr(start, m_at - start));
        return true;
    }

    std::string& m_out;
    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

bool appendCompactCopy(std::string& out, std::string_view text)
{
    // `out` may already hold text, which the cut back to this length preserves. `text` must not
    // view into `out`, whose storage can move as it grows.
    const std::size_t size = out.size();
    if (CompactCopier(out, text).run())
        return true;
    out.resize(size);
    return false;
}

} // namespace rurevuru::json
