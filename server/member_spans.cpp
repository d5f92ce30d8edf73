/*
 * Finds where values lie in a JSON text in one forward pass over its quotes, brackets and commas,
 * building no values. The cursor is noted before and after each value, and the stretch between
 * becomes a span. Spans are views into the caller's text, so they hold only as long as that text
 * does. The first step that fails ends the walk with nothing, never a partial list.
 */
#include "member_spans.h"

namespace rurevuru::server {

namespace {

// Walks a text from `at`, moving `at` past what it reads; false where the text is not JSON.
class Walker
{
public:
    Walker(std::string_view text) : m_text(text) {}

    std::size_t at = 0;

    void skipSpace()
    {
        while (at < m_text.size() &&
               (m_text[at] == ' ' || m_text[at] == '\t' || m_text[at] == '\n' || m_text[at] == '\r'))
            ++at;
    }

    // Space is skipped even when `c` does not follow, so after a failed take the cursor may have
    // moved, but only over space.
    bool take(char c)
    {
        skipSpace();
        if (at >= m_text.size() || m_text[at] != c)
            return false;
        ++at;
        return true;
    }

    bool peek(char c)
    {
        skipSpace();
        return at < m_text.size() && m_text[at] == c;
    }

    // A string from its opening quote; `inner` gets what lies between the quotes.
    bool string(std::string_view* inner = nullptr)
    {
        if (!take('"'))
            return false;
        const std::size_t start = at;
        // An escape is stepped over as two bytes, so the inner quote of "a\"b" does not end the
        // string. A backslash as the last byte carries the cursor one past the end, which is why
        // the test below is not for equality.
        while (at < m_text.size() && m_text[at] != '"')
            at += m_text[at] == '\\' ? 2 : 1;
        if (at >= m_text.size())
            return false;
        if (inner != nullptr)
            *inner = m_text.substr(start, at - start);
        ++at;
        return true;
    }

    // One value of any kind; lists and objects are only matched bracket for bracket.
    bool value()
    {
        skipSpace();
        if (at >= m_text.size())
            return false;
        const char first = m_text[at];
        if (first == '"')
            return string();
        if (first != '{' && first != '[') {
            const std::size_t start = at;
            while (at < m_text.size() &&
                   std::string_view(",}] \t\n\r").find(m_text[at]) == std::string_view::npos)
                ++at;
            // An empty stretch is no value, so {"a":} is refused.
            return at > start;
        }
        // {"a":[1]} takes the depth through 1, 2, 1 and 0, where the value ends. Strings are
        // skipped whole, so brackets inside them do not count.
        int depth = 0;
        while (at < m_text.size()) {
            const char c = m_text[at];
            if (c == '"') {
                if (!string())
                    return false;
                continue;
            }
            ++at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

private:
    std::string_view m_text;
};

} // namespace

std::optional<std::vector<std::optional<std::string_view>>> memberSpans(std::string_view object,
                                                                        const std::vector<std::string>& names)
{
    std::vector<std::optional<std::string_view>> spans(names.size());
    Walker walker(object);
    if (!walker.take('{'))
        return std::nullopt;
    if (!walker.take('}')) {
        do {
            std::string_view key;
            if (!walker.string(&key) || !walker.take(':'))
                return std::nullopt;
            walker.skipSpace();
            const std::size_t start = walker.at;
            if (!walker.value())
                return std::nullopt;
            // With names b and c, {"a":1,"b":[2]} gives [2] for b (bytes 11 to 13) and leaves c
            // empty. The loop runs on after a match, so a name listed twice fills both its places.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (key == names[i])
                    spans[i] = object.substr(start, walker.at - start);
        } while (walker.take(','));
        if (!walker.take('}'))
            return std::nullopt;
    }
    // Only space may follow the closing brace; anything else makes the whole text no object.
    walker.skipSpace();
    if (walker.at != object.size())
        return std::nullopt;
    return spans;
}

std::optional<std::vector<std::string_view>> elementSpans(std::string_view array)
{
    std::vector<std::string_view> spans;
    Walker walker(array);
    if (!walker.take('['))
        return std::nullopt;
    if (!walker.take(']')) {
        do {
            walker.skipSpace();
            const std::size_t start = walker.at;
            if (!walker.value())
                return std::nullopt;
            spans.push_back(array.substr(start, walker.at - start));
        } while (walker.take(','));
        if (!walker.take(']'))
            return std::nullopt;
    }
    walker.skipSpace();
    if (walker.at != array.size())
        return std::nullopt;
    return spans;
}

} // namespace rurevuru::server
