/*
 * Supplies ten omens for the oracle from one shared list.
 */
#include "features/games/content/oracle_answers.h"

namespace rurevuru {

// The first two say yes and the next two say no; the other six settle nothing. A uniform draw
// would thus give a plain yes or no 4 times in 10.
const QStringList& oracleAnswers()
{
    static const QStringList texts = {
        QString::fromUtf8("Yes \u2014 and fortune rides with you."),
        QStringLiteral("Yes, but a cost comes due."),
        QString::fromUtf8("No \u2014 the road is closed."),
        QStringLiteral("No, yet a side path opens."),
        QString::fromUtf8("Unclear \u2014 the omens quarrel."),
        QStringLiteral("Ask again when the moon is higher."),
        QStringLiteral("A stranger holds the answer."),
        QStringLiteral("Blood will decide this."),
        QStringLiteral("Trust the quietest voice at the table."),
        QStringLiteral("The gods shrug. Roll for it."),
    };
    return texts;
}

} // namespace rurevuru
