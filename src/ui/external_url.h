#pragma once

#include <QString>

#include <functional>

namespace rurevuru {

// Opens an address in the system browser through the system's URL handler. Failures are
// ignored; nothing waits for the browser.
void openExternalUrl(const QString& url);

// Where openExternalUrl sends addresses: the system's handler unless replaced. Returns the
// opener that was in force, so that whoever replaces it can put it back.
using ExternalUrlOpener = std::function<void(const QString& url)>;
ExternalUrlOpener setExternalUrlOpener(ExternalUrlOpener opener);

} // namespace rurevuru
