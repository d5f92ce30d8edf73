#pragma once

#include <QStringList>

namespace rurevuru {

// Where a roadside encounter happens.
const QStringList& encounterTerrains();

} // namespace rurevuru
