/*
 * Declares the URL opener as a value that must be supplied from outside; its own builder just
 * throws.
 */
#include "state/url_opener_provider.h"

#include <stdexcept>

namespace rurevuru {

const Provider<ObjectValue<UrlOpener>>
    urlOpenerProvider("urlOpenerProvider", [](StateContainer&) -> std::unique_ptr<ObjectValue<UrlOpener>> {
        throw std::logic_error("No URL opener was given to the state container");
    });

} // namespace rurevuru
