#pragma once

#include <QStringList>

namespace rurevuru {

// The eight words of the matching deck, each dealt twice.
const QStringList& matchingWords();

} // namespace rurevuru
