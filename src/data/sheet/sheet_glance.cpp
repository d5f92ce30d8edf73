#include "data/sheet/sheet_glance.h"

#include "data/json/utf8_sequence.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace rurevuru {

namespace {

// The overview's members a glance keeps, in the order it keeps them.
constexpr std::array<std::string_view, 6> kOverviewKeys = {"race",     "subrace", "background",
                                                           "classes",  "class",   "level"};
// Of those, the ones the default sheet's overview holds.
constexpr std::size_t kDefaultedKeys = 4;

// Deeper than this the sheet's own decode refuses the text (and says why).
constexpr int kMaxDepth = 256;

// One value's text inside the document; empty when the member was not met.
using Span = std::string_view;

struct EntrySpans
{
    Span at;
    Span createdAt;
};

// What a scan found: the last of each member, as the parser keeps the last of repeated names.
struct Found
{
    bool overviewSeen = false;
    bool overviewObject = false;
    std::array<Span, kOverviewKeys.size()> overview{};
    bool changelogArray = false;
    std::vector<EntrySpans> entries;
};

// A strict JSON reader over the text that builds nothing: it checks everything the parser
// checks and notes where the glanced members stand. It gives up (and the caller decodes the
// sheet instead) on what a sheet of ours hardly ever holds: a name written with escapes where
// it looks for names, a top-level value that is no object, a number a double cannot hold, a
// byte-order mark. Giving up is never wrong, only slower; accepting what the parser refuses would be.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    bool document(Found& found)
    {
        space();
        if (!consume('{'))
            return false;
        if (!members(1, [&](Span name, bool escaped) { return !escaped && topMember(name, found); }))
            return false;
        space();
        return m_at == m_end;
    }

private:
    bool topMember(Span name, Found& found)
    {
        if (name == "overview") {
            found.overviewSeen = true;
            found.overview = {};
            found.overviewObject = peek('{');
            if (!found.overviewObject)
                return value(2, nullptr);
            ++m_at;
            return members(2, [&](Span inner, bool escaped) {
                if (escaped)
                    return false;
                for (std::size_t i = 0; i < kOverviewKeys.size(); ++i) {
                    if (inner == kOverviewKeys[i])
                        return value(3, &found.overview[i]);
                }
                return value(3, nullptr);
            });
        }
        if (name == "changelog") {
            found.entries.clear();
            found.changelogArray = peek('[');
            if (!found.changelogArray)
                return value(2, nullptr);
            ++m_at;
            return elements(2, [&] {
                if (!peek('{'))
                    return value(3, nullptr);
                ++m_at;
                EntrySpans& entry = found.entries.emplace_back();
                return members(3, [&](Span inner, bool escaped) {
                    if (escaped)
                        return false;
                    if (inner == "at")
                        return value(4, &entry.at);
                    if (inner == "created_at")
                        return value(4, &entry.createdAt);
                    return value(4, nullptr);
                });
            });
        }
        return value(2, nullptr);
    }

    void space()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool peek(char c)
    {
        space();
        return m_at != m_end && *m_at == c;
    }

    bool consume(char c)
    {
        if (!peek(c))
            return false;
        ++m_at;
        return true;
    }

    // The members of an object whose "{" was read, each name (as written, and whether with
    // escapes) handed to `member`, which reads its value.
    template <typename Member> bool members(int depth, Member&& member)
    {
        if (depth > kMaxDepth)
            return false;
        if (consume('}'))
            return true;
        do {
            if (!peek('"'))
                return false;
            Span name;
            bool escaped = false;
            if (!string(&name, &escaped) || !consume(':'))
                return false;
            if (!member(name, escaped))
                return false;
        } while (consume(','));
        return consume('}');
    }

    // The elements of an array whose "[" was read, each read by `element`.
    template <typename Element> bool elements(int depth, Element&& element)
    {
        if (depth > kMaxDepth)
            return false;
        if (consume(']'))
            return true;
        do {
            if (!element())
                return false;
        } while (consume(','));
        return consume(']');
    }

    // Any value; `depth` is the one a list or object it opens would stand at. Its text goes
    // to `span` when given.
    bool value(int depth, Span* span)
    {
        space();
        if (m_at == m_end)
            return false;
        const char* start = m_at;
        bool read = false;
        switch (*m_at) {
        case '{':
            ++m_at;
            read = members(depth, [&](Span, bool) { return value(depth + 1, nullptr); });
            break;
        case '[':
            ++m_at;
            read = elements(depth, [&] { return value(depth + 1, nullptr); });
            break;
        case '"': {
            Span inner;
            bool escaped = false;
            read = string(&inner, &escaped);
            break;
        }
        case 't':
            read = word("true");
            break;
        case 'f':
            read = word("false");
            break;
        case 'n':
            read = word("null");
            break;
        default:
            read = number();
        }
        if (read && span)
            *span = Span(start, std::size_t(m_at - start));
        return read;
    }

    bool word(std::string_view text)
    {
        if (std::size_t(m_end - m_at) < text.size() || Span(m_at, text.size()) != text)
            return false;
        m_at += text.size();
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    bool digits()
    {
        if (m_at == m_end || !digit(*m_at))
            return false;
        while (m_at != m_end && digit(*m_at))
            ++m_at;
        return true;
    }

    bool number()
    {
        const char* start = m_at;
        if (*m_at == '-')
            ++m_at;
        if (m_at != m_end && *m_at == '0')
            ++m_at;
        else if (!digits())
            return false;
        bool fraction = false;
        if (m_at != m_end && *m_at == '.') {
            ++m_at;
            if (!digits())
                return false;
            fraction = true;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (!digits())
                return false;
            fraction = true;
        }
        // An integer too long for 64 bits is read as a double, and a double past its range is
        // refused by the parser: leave both to it.
        if (!fraction && m_at - start <= 18)
            return true;
        double number = 0;
        const auto [end, error] = std::from_chars(start, m_at, number);
        return error == std::errc() && end == m_at && std::isfinite(number);
    }

    static std::optional<unsigned> hex4(const char* at, const char* end)
    {
        if (end - at < 4)
            return std::nullopt;
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = at[i];
            code <<= 4;
            if (digit(c))
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    // After "\u" and its four digits: a lone half of a surrogate pair is refused.
    bool unicodeEscape()
    {
        const std::optional<unsigned> code = hex4(m_at, m_end);
        if (!code)
            return false;
        m_at += 4;
        if (*code >= 0xDC00 && *code <= 0xDFFF)
            return false;
        if (*code < 0xD800 || *code > 0xDBFF)
            return true;
        if (m_end - m_at < 6 || m_at[0] != '\\' || m_at[1] != 'u')
            return false;
        const std::optional<unsigned> low = hex4(m_at + 2, m_end);
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return false;
        m_at += 6;
        return true;
    }

    // One character of UTF-8 whose first byte `lead` was just read, checked as the parser
    // checks it.
    bool multiByte()
    {
        const std::size_t length = json::utf8SequenceLength(m_at - 1, m_end);
        if (length == 0)
            return false;
        m_at += length - 1;
        return true;
    }

    // A string from its opening quote; `inner` is its text between the quotes as written.
    bool string(Span* inner, bool* escaped)
    {
        ++m_at;
        const char* start = m_at;
        while (m_at != m_end) {
            const auto c = static_cast<unsigned char>(*m_at++);
            if (c == '"') {
                *inner = Span(start, std::size_t(m_at - 1 - start));
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                if (!multiByte())
                    return false;
            } else if (c == '\\') {
                *escaped = true;
                if (m_at == m_end)
                    return false;
                const char next = *m_at++;
                if (next == 'u') {
                    if (!unicodeEscape())
                        return false;
                } else if (std::string_view("\"\\/bfnrt").find(next) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }

    const char* m_at;
    const char* m_end;
};

// A value's text made into a value; a plain string without the parser.
Json valueOf(Span text)
{
    if (text.size() >= 2 && text.front() == '"' && text.find('\\') == Span::npos)
        return Json(std::string(text.substr(1, text.size() - 2)));
    return json::parse(text);
}

} // namespace

// Builds a glance from what a scan found; a friend, so the glance keeps its members private.
class SheetGlanceReader
{
public:
    static SheetGlance fromFound(const Found& found)
    {
        SheetGlance glance;
        const Json& defaults = json::member(SheetData::defaultSections(), "overview");
        if (!found.overviewSeen || found.overviewObject) {
            for (std::size_t i = 0; i < kOverviewKeys.size(); ++i) {
                const std::string key(kOverviewKeys[i]);
                if (!found.overview[i].empty())
                    glance.m_overview[key] = valueOf(found.overview[i]);
                else if (i < kDefaultedKeys)
                    glance.m_overview[key] = json::member(defaults, key);
            }
        }
        if (found.changelogArray) {
            glance.m_changelog.reserve(found.entries.size());
            for (const EntrySpans& spans : found.entries) {
                Json entry = Json::object();
                if (!spans.at.empty())
                    entry["at"] = valueOf(spans.at);
                if (!spans.createdAt.empty())
                    entry["created_at"] = valueOf(spans.createdAt);
                glance.m_changelog.push_back(std::move(entry));
            }
        }
        return glance;
    }

    static SheetGlance fromSheet(const SheetData& sheet)
    {
        SheetGlance glance;
        const Json& overview = sheet::at(sheet.sections, "overview");
        if (overview.is_object()) {
            for (const std::string_view key : kOverviewKeys) {
                const auto it = overview.find(std::string(key));
                if (it != overview.end())
                    glance.m_overview[std::string(key)] = *it;
            }
        }
        for (const Json& stored : sheet.changelog()) {
            Json entry = Json::object();
            for (const char* key : {"at", "created_at"}) {
                const auto it = stored.find(key);
                if (it != stored.end())
                    entry[key] = *it;
            }
            glance.m_changelog.push_back(std::move(entry));
        }
        return glance;
    }
};

std::optional<SheetGlance> SheetGlance::scan(std::string_view utf8)
{
    Found found;
    if (!Scanner(utf8).document(found))
        return std::nullopt;
    try {
        return SheetGlanceReader::fromFound(found);
    } catch (const std::exception&) {
        // Not expected after the scan; the sheet's own decode has the last word.
        return std::nullopt;
    }
}

SheetGlance SheetGlance::read(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (std::optional<SheetGlance> glance = scan(std::string_view(utf8.constData(), std::size_t(utf8.size()))))
        return std::move(*glance);
    return of(SheetData::decode(text));
}

SheetGlance SheetGlance::of(const SheetData& sheet)
{
    return SheetGlanceReader::fromSheet(sheet);
}

} // namespace rurevuru
