#pragma once

#include "storage.h"

namespace rurevuru::server {

// The program's built-in reference catalog as the server hands it out, so that the first
// catalog pull of a new account replaces the program's own copy with the same content.
CatalogRecord seedCatalogRecord();

} // namespace rurevuru::server
