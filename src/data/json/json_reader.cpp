#include "data/json/json_reader.h"

#include "data/json/byte_words.h"
#include "data/json/utf8_sequence.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace rurevuru::json::detail {

namespace {

constexpr const char* kTooDeep = "nesting too deep";

// Builds a document from the reader's events. The library's own builder looks a member's
// name up by walking the object's members, so an object of n members costs n² to read;
// this one appends each member, and looks a repeated name up in an index that only wide
// objects get. A repeated name keeps its first place and its last value, as there.
class Builder
{
public:
    Builder(Json& root, const Limits& limits) : m_root(root), m_limits(limits) {}

    std::string problem; // a limit the text went past

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool integer(std::int64_t value) { return put(Json(value)); }
    bool whole(std::uint64_t value) { return put(Json(value)); }
    bool floating(double value) { return put(Json(value)); }
    bool string(std::string& value) { return put(Json(std::move(value))); }

    bool key(std::string& name)
    {
        Frame& frame = m_stack.back();
        auto& members = frame.node->get_ref<Json::object_t&>();
        const std::size_t hash =
            frame.indexed || members.size() >= kIndexFrom ? std::hash<std::string_view>()(name) : 0;
        if (Json* repeated = frame.find(members, name, hash)) {
            *repeated = Json();
            m_member = repeated;
            return true;
        }
        if (members.size() >= m_limits.maxMembers)
            return refuse("an object has more than " + std::to_string(m_limits.maxMembers) + " members");
        if (members.size() == members.capacity())
            grow(members);
        members.emplace_back(std::move(name), Json());
        if (frame.indexed)
            frame.index.add(hash);
        m_member = &members.back().second;
        return true;
    }

    bool open(Json::value_t kind)
    {
        if (m_stack.size() >= std::size_t(maxNesting))
            return refuse(kTooDeep);
        if (!counted())
            return false;
        if (++m_containers > m_limits.maxContainers)
            return refuse("it holds more than " + std::to_string(m_limits.maxContainers) +
                          " lists and objects");
        Json* node = place(Json(kind));
        m_stack.emplace_back();
        m_stack.back().node = node;
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

private:
    // A member's name is const, so the vector's own growth copies each member whole, values
    // and all: every member already read would be copied again at each doubling, deep. Here
    // the names are copied and the values moved, which leaves them where they are.
    static void grow(Json::object_t& members)
    {
        Json::object_t larger;
        larger.reserve(std::max<std::size_t>(4, members.capacity() * 2));
        for (auto& member : members)
            larger.emplace_back(member.first, std::move(member.second));
        members.swap(larger);
    }

    // Below this many members a name is looked for by walking them.
    static constexpr std::size_t kIndexFrom = 16;

    // Where each name of a wide object is, by its hash: open addressing over cells that
    // hold the places of the members, each place plus one (0: an empty cell).
    struct Index
    {
        std::vector<std::uint32_t> cells;
        std::vector<std::size_t> hashes; // of each member, in order

        void add(std::size_t hash)
        {
            hashes.push_back(hash);
            if (hashes.size() * 2 <= cells.size()) {
                put(hashes.size() - 1);
                return;
            }
            cells.assign(std::max<std::size_t>(64, cells.size() * 2), 0);
            for (std::size_t i = 0; i < hashes.size(); ++i)
                put(i);
        }

        void put(std::size_t place)
        {
            const std::size_t mask = cells.size() - 1;
            std::size_t at = hashes[place] & mask;
            while (cells[at] != 0)
                at = (at + 1) & mask;
            cells[at] = std::uint32_t(place + 1);
        }
    };

    struct Frame
    {
        Json* node = nullptr;
        bool indexed = false;
        Index index;

        Json* find(Json::object_t& members, std::string_view name, std::size_t hash)
        {
            if (!indexed && members.size() < kIndexFrom) {
                for (auto& member : members)
                    if (member.first == name)
                        return &member.second;
                return nullptr;
            }
            if (!indexed) {
                for (const auto& member : members)
                    index.add(std::hash<std::string_view>()(member.first));
                indexed = true;
            }
            const std::size_t mask = index.cells.size() - 1;
            for (std::size_t at = hash & mask; index.cells[at] != 0; at = (at + 1) & mask) {
                const std::size_t place = index.cells[at] - 1;
                if (index.hashes[place] != hash)
                    continue;
                if (auto member = members.begin() + std::ptrdiff_t(place); member->first == name)
                    return &member->second;
            }
            return nullptr;
        }
    };

    bool refuse(std::string why)
    {
        problem = std::move(why);
        return false;
    }

    bool counted()
    {
        if (++m_values > m_limits.maxValues)
            return refuse("it holds more than " + std::to_string(m_limits.maxValues) + " values");
        if (m_stack.size() == 2 && m_stack.back().node->is_array() && ++m_entries > m_limits.maxEntries)
            return refuse(tooManyEntries);
        return true;
    }

    // Where the next value goes: the root, the end of the open array, or the member named last.
    Json* place(Json&& value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json* node = m_stack.back().node;
        if (node->is_array()) {
            auto& items = node->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool put(Json&& value)
    {
        if (!counted())
            return false;
        place(std::move(value));
        return true;
    }

    Json& m_root;
    const Limits& m_limits;
    std::vector<Frame> m_stack;
    Json* m_member = nullptr;
    std::size_t m_values = 0;
    std::size_t m_containers = 0;
    std::size_t m_entries = 0;
};

// Whether a byte ends a run of plain text in a string: a quote, a backslash, a control
// character, or the first byte of a multibyte sequence.
constexpr bool endsPlainText(unsigned char c)
{
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

// The end of the run of plain text from `at`: most strings are long runs of ASCII, so
// eight bytes are looked at together (a byte that might end the run sends the word to the
// byte-by-byte loop, which decides).
const char* plainTextEnd(const char* at, const char* end)
{
    while (end - at >= 8) {
        const std::uint64_t word = loadWord(at);
        // A quote or backslash, a control byte or one of a multibyte sequence.
        const std::uint64_t suspect =
            quoteOrBackslashMatches(word) | ((word - kByteOnes * 0x20) & ~word) | word;
        if ((suspect & kByteHighs) != 0)
            break;
        at += 8;
    }
    while (at < end && !endsPlainText(static_cast<unsigned char>(*at)))
        ++at;
    return at;
}

// Reads the text in one pass, nesting and limits included, handing each value to the
// builder: strict JSON as the library reads it (a byte order mark may open the text).
class Reader
{
public:
    Reader(std::string_view text, Builder& builder)
        : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size()), m_build(builder)
    {}

    std::string syntax; // what was wrong with the text, when it was the text

    // Where the reading stopped: the end of the text, or a NUL byte after the document.
    std::size_t stoppedAt() const { return std::size_t(m_at - m_begin); }

    bool run()
    {
        if (m_at < m_end && static_cast<unsigned char>(*m_at) == 0xEF) {
            if (m_end - m_at < 3 || std::memcmp(m_at, "\xEF\xBB\xBF", 3) != 0)
                return fail("a byte order mark cut short");
            m_at += 3;
        }
        skipSpace();
        while (true) {
            if (!startValue())
                return false;
            if (!m_openObject.empty() && m_justOpened)
                continue; // the first value of a container just opened
            if (!afterValue())
                return false;
            if (m_openObject.empty())
                return true;
        }
    }

private:
    bool fail(const char* what)
    {
        // Told by line and column, as the import shows a user where the file went wrong.
        const std::string_view read(m_begin, std::size_t(m_at - m_begin));
        const std::size_t lineStart = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
        syntax = "syntax error at line " + std::to_string(std::count(read.begin(), read.end(), '\n') + 1) +
                 ", column " + std::to_string(read.size() - lineStart + 1) + ": " + what;
        return false;
    }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // A value, or the opening of a container (and, in an object, its first name).
    bool startValue()
    {
        m_justOpened = false;
        if (m_at == m_end)
            return fail("the text ends where a value should be");
        switch (*m_at) {
        case '{':
        case '[': {
            const bool isObject = *m_at == '{';
            ++m_at;
            if (!m_build.open(isObject ? Json::value_t::object : Json::value_t::array))
                return false;
            m_openObject.push_back(isObject);
            skipSpace();
            if (m_at < m_end && *m_at == (isObject ? '}' : ']')) {
                ++m_at;
                return close();
            }
            m_justOpened = true;
            return !isObject || name();
        }
        case '"':
            return string(m_text) && m_build.string(m_text);
        case 't':
            return literal("true") && m_build.boolean(true);
        case 'f':
            return literal("false") && m_build.boolean(false);
        case 'n':
            return literal("null") && m_build.null();
        default:
            return number();
        }
    }

    // What may follow a value: a comma and the next value, or the ends of containers.
    bool afterValue()
    {
        while (true) {
            skipSpace();
            // The library reads a NUL byte between values as the end of the text, so
            // whatever follows one is ignored, as it always was.
            if (m_openObject.empty())
                return m_at == m_end || *m_at == '\0' || fail("text after the document");
            if (m_at == m_end)
                return fail("the text ends inside a list or an object");
            const char c = *m_at++;
            if (c == ',') {
                skipSpace();
                return !m_openObject.back() || name();
            }
            if (c != (m_openObject.back() ? '}' : ']'))
                return fail(m_openObject.back() ? "expected ',' or '}'" : "expected ',' or ']'");
            if (!close())
                return false;
        }
    }

    bool close()
    {
        m_openObject.pop_back();
        return m_build.close();
    }

    // A member's name and its colon.
    bool name()
    {
        if (m_at == m_end || *m_at != '"')
            return fail("expected a member's name");
        if (!string(m_text) || !m_build.key(m_text))
            return false;
        skipSpace();
        if (m_at == m_end || *m_at != ':')
            return fail("expected ':'");
        ++m_at;
        skipSpace();
        return true;
    }

    bool literal(std::string_view word)
    {
        if (std::size_t(m_end - m_at) < word.size() || std::memcmp(m_at, word.data(), word.size()) != 0)
            return fail("invalid literal");
        m_at += word.size();
        return true;
    }

    bool string(std::string& out);
    bool escape(std::string& out);
    bool multibyte();
    bool number();
    bool floating(const char* start, std::size_t integerDigits);

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    Builder& m_build;
    std::vector<bool> m_openObject; // of each open container, whether it is an object
    bool m_justOpened = false;
    std::string m_text;
};

// Runs of plain text are copied whole, up to the next quote, backslash or multibyte
// sequence.
bool Reader::string(std::string& out)
{
    ++m_at;
    out.clear();
    const char* run = m_at;
    while (true) {
        m_at = plainTextEnd(m_at, m_end);
        if (m_at == m_end)
            return fail("a string without its closing quote");
        const auto c = static_cast<unsigned char>(*m_at);
        if (c == '"') {
            out.append(run, m_at);
            ++m_at;
            return true;
        }
        if (c == '\\') {
            out.append(run, m_at);
            if (!escape(out))
                return false;
            run = m_at;
        } else if (c < 0x20) {
            return fail("a control character in a string");
        } else if (!multibyte()) {
            return fail("invalid UTF-8 in a string");
        }
    }
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at `at`, or -1.
long codeUnitAt(const char* at, const char* end)
{
    if (end - at < 4)
        return -1;
    long unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(at[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

void appendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

bool Reader::escape(std::string& out)
{
    if (m_end - m_at < 2)
        return fail("a string without its closing quote");
    const char c = m_at[1];
    m_at += 2;
    switch (c) {
    case '"':
    case '\\':
    case '/':
        out.push_back(c);
        return true;
    case 'b':
        out.push_back('\b');
        return true;
    case 'f':
        out.push_back('\f');
        return true;
    case 'n':
        out.push_back('\n');
        return true;
    case 'r':
        out.push_back('\r');
        return true;
    case 't':
        out.push_back('\t');
        return true;
    case 'u':
        break;
    default:
        return fail("an unknown escape in a string");
    }
    const long unit = codeUnitAt(m_at, m_end);
    if (unit < 0)
        return fail("\\u must be followed by four hex digits");
    m_at += 4;
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return fail("a low surrogate without its high one");
    if (unit < 0xD800 || unit > 0xDBFF) {
        appendUtf8(out, std::uint32_t(unit));
        return true;
    }
    const long low =
        m_end - m_at >= 6 && m_at[0] == '\\' && m_at[1] == 'u' ? codeUnitAt(m_at + 2, m_end) : -1;
    if (low < 0xDC00 || low > 0xDFFF)
        return fail("a high surrogate without its low one");
    m_at += 6;
    appendUtf8(out, 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) + (std::uint32_t(low) - 0xDC00));
    return true;
}

// One UTF-8 sequence of two to four bytes, well formed.
bool Reader::multibyte()
{
    const std::size_t length = utf8SequenceLength(m_at, m_end);
    m_at += length;
    return length != 0;
}

// A whole number within 64 bits is an integer (unsigned without a minus), as the library
// reads it; a fraction, an exponent or a whole number past 64 bits is a double.
bool Reader::number()
{
    const char* start = m_at;
    const bool negative = *m_at == '-';
    if (negative)
        ++m_at;
    const auto digit = [this] { return m_at < m_end && *m_at >= '0' && *m_at <= '9'; };
    const char* digits = m_at;
    if (!digit())
        return fail("invalid literal");
    if (*m_at == '0')
        ++m_at;
    else
        while (digit())
            ++m_at;
    const std::size_t integerDigits = std::size_t(m_at - digits);
    bool whole = true;
    if (m_at < m_end && *m_at == '.') {
        ++m_at;
        if (!digit())
            return fail("a number without digits after its point");
        while (digit())
            ++m_at;
        whole = false;
    }
    if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
        ++m_at;
        if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
            ++m_at;
        if (!digit())
            return fail("a number without digits in its exponent");
        while (digit())
            ++m_at;
        whole = false;
    }
    if (whole) {
        std::uint64_t value = 0;
        bool fits = true;
        for (const char* at = digits; at < m_at && fits; ++at)
            fits = !__builtin_mul_overflow(value, 10U, &value) &&
                   !__builtin_add_overflow(value, std::uint64_t(*at - '0'), &value);
        constexpr std::uint64_t lowest = std::uint64_t(1) << 63; // the magnitude of INT64_MIN
        if (fits && !negative)
            return m_build.whole(value);
        if (fits && value <= lowest)
            return m_build.integer(value == lowest ? INT64_MIN : -std::int64_t(value));
    }
    return floating(start, integerDigits);
}

// A double from the number between `start` and here. Past the largest double it is
// refused, as the library refuses it; below the smallest it reads as zero.
bool Reader::floating(const char* start, std::size_t integerDigits)
{
    double value = 0;
    const std::from_chars_result read = std::from_chars(start, m_at, value);
    if (read.ec == std::errc())
        return m_build.floating(value);
    if (read.ec != std::errc::result_out_of_range || read.ptr != m_at)
        return fail("invalid number");
    // Out of range: too large when its first significant digit stands left of the point
    // once the exponent is applied.
    const char* at = start + (*start == '-' ? 1 : 0);
    long long magnitude = 0;
    if (*at != '0') {
        magnitude = static_cast<long long>(integerDigits);
    } else {
        for (at += 2; at < m_at && *at == '0'; ++at) // past "0." and the zeros after it
            --magnitude;
    }
    const char* exponent = std::find_if(start, m_at, [](char c) { return c == 'e' || c == 'E'; });
    if (exponent != m_at) {
        long long shift = 0;
        const bool down = exponent[1] == '-';
        for (const char* e = exponent + (exponent[1] == '-' || exponent[1] == '+' ? 2 : 1);
             e < m_at && shift < 1000000; ++e)
            shift = shift * 10 + (*e - '0');
        magnitude += down ? -shift : shift;
    }
    if (magnitude > 0)
        return fail("a number past the largest double");
    return m_build.floating(*start == '-' ? -0.0 : 0.0);
}

} // namespace

std::optional<Json> readDocument(std::string_view text, const Limits& limits, std::string* why, bool* limit)
{
    Json root;
    Builder builder(root, limits);
    Reader reader(text, builder);
    // What follows a NUL byte is not read, but its brackets count as always: text deeper
    // than the limit is refused below whatever stands before them.
    if (reader.run() && (reader.stoppedAt() == text.size() || !nestedDeeperThan(text, maxNesting)))
        return root;
    // Text deeper than the limit is never a document of ours, and is told so whatever else is
    // wrong with it, even where the reader stopped at an error or a limit before that depth.
    if (nestedDeeperThan(text, maxNesting))
        builder.problem = kTooDeep;
    *limit = !builder.problem.empty();
    *why = *limit ? std::move(builder.problem) : std::move(reader.syntax);
    return std::nullopt;
}

} // namespace rurevuru::json::detail
