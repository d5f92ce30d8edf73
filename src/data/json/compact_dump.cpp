#include "data/json/json_util.h"

#include "data/json/utf8_sequence.h"

#include <array>
#include <cstring>

namespace rurevuru::json {

namespace {

// The library's serializer decodes every byte of every string to see whether it needs an
// escape; the stored documents a push or a pull writes are mostly plain text, which is
// appended here in runs. Anything that is not plain and valid (a byte that is not UTF-8,
// a float, a binary value) is written by the library itself, so the text is the same.

void dumpByLibrary(const Json& value, std::string& out)
{
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                  Json::error_handler_t::replace);
    serializer.dump(value, false, false, 0);
}

// Bytes copied as they are: printable ASCII but the quote and the backslash, and every
// byte of a multi-byte sequence (checked as a whole where it starts).
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (std::size_t c = 0x20; c < 256; ++c)
        plain[c] = c != '"' && c != '\\' && c < 0x80;
    return plain;
}();

// Appends `text` quoted and escaped; false, with `out` as it was, when it holds a byte
// that is not well-formed UTF-8 (the library replaces those).
bool appendQuoted(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    out.push_back('"');
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        const char* run = at;
        while (at != end && kPlain[static_cast<unsigned char>(*at)])
            ++at;
        out.append(run, std::size_t(at - run));
        if (at == end)
            break;
        const auto c = static_cast<unsigned char>(*at);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(at, end);
            if (length == 0) {
                out.resize(start);
                return false;
            }
            out.append(at, length);
            at += length;
            continue;
        }
        out.push_back('\\');
        switch (c) {
        case '"':
        case '\\':
            out.push_back(char(c));
            break;
        case '\b':
            out.push_back('b');
            break;
        case '\t':
            out.push_back('t');
            break;
        case '\n':
            out.push_back('n');
            break;
        case '\f':
            out.push_back('f');
            break;
        case '\r':
            out.push_back('r');
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escaped, sizeof escaped);
        }
        }
        ++at;
    }
    out.push_back('"');
    return true;
}

void appendString(std::string& out, const std::string& text, const Json& value)
{
    if (!appendQuoted(out, text))
        dumpByLibrary(value, out);
}

void appendUnsigned(std::string& out, std::uint64_t number)
{
    char digits[20];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = char('0' + number % 10);
        number /= 10;
    } while (number != 0);
    out.append(digits + at, sizeof digits - at);
}

void appendCompact(const Json& value, std::string& out)
{
    switch (value.type()) {
    case Json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out.push_back(',');
            first = false;
            if (!appendQuoted(out, it.key()))
                dumpByLibrary(Json(it.key()), out);
            out.push_back(':');
            appendCompact(it.value(), out);
        }
        out.push_back('}');
        return;
    }
    case Json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const Json& element : value) {
            if (!first)
                out.push_back(',');
            first = false;
            appendCompact(element, out);
        }
        out.push_back(']');
        return;
    }
    case Json::value_t::string:
        appendString(out, value.get_ref<const std::string&>(), value);
        return;
    case Json::value_t::boolean:
        out.append(value.get<bool>() ? "true" : "false");
        return;
    case Json::value_t::null:
        out.append("null");
        return;
    case Json::value_t::number_unsigned:
        appendUnsigned(out, value.get<std::uint64_t>());
        return;
    case Json::value_t::number_integer: {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < 0) {
            out.push_back('-');
            // The magnitude of the most negative one does not fit its own type.
            appendUnsigned(out, std::uint64_t(-(number + 1)) + 1);
        } else {
            appendUnsigned(out, std::uint64_t(number));
        }
        return;
    }
    default:
        dumpByLibrary(value, out); // floats keep the library's shortest form
    }
}

} // namespace

std::string dumpCompact(const Json& value)
{
    std::string out;
    appendCompact(value, out);
    return out;
}

void dumpCompactInto(const Json& value, std::string& out)
{
    appendCompact(value, out);
}

void dumpTextInto(std::string_view text, std::string& out)
{
    if (!appendQuoted(out, text))
        dumpByLibrary(Json(std::string(text)), out);
}

} // namespace rurevuru::json
