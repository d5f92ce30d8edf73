/*
 * Gathers the differing bits of all byte pairs with OR, so the loop has no early exit; only
 * unequal lengths return at once.
 */
#include "platform/constant_time.h"

namespace rurevuru {

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace rurevuru
