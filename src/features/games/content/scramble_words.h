#pragma once

#include <QStringList>

namespace rurevuru {

// The words to unscramble, in capitals.
const QStringList& scrambleWords();

} // namespace rurevuru
