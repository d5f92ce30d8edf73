#pragma once

#include <QStringList>

namespace rurevuru {

// The terms of the word guess, in capitals.
const QStringList& hangmanWords();

} // namespace rurevuru
