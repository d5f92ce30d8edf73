#pragma once

#include <QList>
#include <QString>

namespace rurevuru {

// What a bingo card is dealt from: the 24 prompts, then the free centre square's text.
const QList<QString>& bingoPrompts();

inline constexpr const char* kBingoFree = "FREE";

} // namespace rurevuru
