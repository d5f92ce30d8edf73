#pragma once

#include <QStringList>

namespace rurevuru {

// Who the party meets on the road.
const QStringList& encounterFoes();

} // namespace rurevuru
