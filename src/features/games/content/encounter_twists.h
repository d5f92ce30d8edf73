#pragma once

#include <QStringList>

namespace rurevuru {

// What turns a roadside encounter.
const QStringList& encounterTwists();

} // namespace rurevuru
