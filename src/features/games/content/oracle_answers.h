#pragma once

#include <QStringList>

namespace rurevuru {

// The oracle's omens.
const QStringList& oracleAnswers();

} // namespace rurevuru
