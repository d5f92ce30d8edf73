/*
 * Counts the entries of a push's lists in one pass over the raw bytes, without building a JSON
 * tree. Brackets and braces move a depth counter, and a list opened directly inside the outermost
 * value makes depth 2 the level where entries are counted. There each comma allows one more entry
 * and the next value uses that up, so {"a": [{}, {}], "b": [7]} gives 3.
 */
#include "data/sync/push_limits.h"

namespace rurevuru::push_limits {

int entriesAtMost(std::string_view body)
{
    int entries = 0;
    int depth = 0;
    int listDepth = -1; // the depth of the entries of the list being read, or none
    bool expectEntry = false;
    // Clearing the flag makes a number such as 123 count once, although each of its digits comes
    // here.
    const auto startValue = [&] {
        if (depth == listDepth && expectEntry) {
            ++entries;
            expectEntry = false;
        }
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case ':':
            break;
        case '"':
            startValue();
            // An escape is skipped as a pair, so an escaped quote does not end the string.
            for (++i; i < body.size() && body[i] != '"';)
                i += body[i] == '\\' ? 2 : 1;
            break;
        case '{':
        case '[':
            startValue();
            ++depth;
            if (c == '[' && depth == 2) {
                listDepth = 2;
                expectEntry = true;
            }
            break;
        case '}':
        case ']':
            --depth;
            if (depth < listDepth)
                listDepth = -1;
            break;
        case ',':
            if (depth == listDepth)
                expectEntry = true;
            break;
        default:
            startValue(); // a number, a literal, or a stray byte
        }
    }
    return entries;
}

} // namespace rurevuru::push_limits
