#pragma once

#include "platform/url_opener.h"
#include "state/object_value.h"
#include "state/provider.h"

namespace rurevuru {

// The system's browser hand-over. The program gives its own at start; tests give a fake
// that records the addresses.
extern const Provider<ObjectValue<UrlOpener>> urlOpenerProvider;

} // namespace rurevuru
