/*
 * Draws card ranks as plain numbers and turns them into display text.
 */
#include "features/games/competitive/card_rank.h"

#include "platform/random_source.h"

namespace rurevuru {

int drawRank(RandomSource& random)
{
    // Adding 2 moves a draw of 0 to 12 onto 2 to 14.
    return random.nextInt(13) + 2;
}

QString rankLabel(int rank)
{
    switch (rank) {
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 13:
        return QStringLiteral("K");
    case 14:
        return QStringLiteral("A");
    default:
        return QString::number(rank);
    }
}

} // namespace rurevuru
