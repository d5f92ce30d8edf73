/*
 * Declares a two-option dilemma and the shared list of them.
 */
#pragma once

#include <QList>
#include <QString>

namespace rurevuru {

struct WouldYouRatherPair
{
    QString optionA;
    QString optionB;
};

const QList<WouldYouRatherPair>& wouldYouRatherPairs();

} // namespace rurevuru
