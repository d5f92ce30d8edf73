#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace rurevuru {

class StateContainer;

// The address as a web address the browser may be given: absolute, http or https, with
// a host. Anything else (file:, custom schemes, relative or empty text) gives nothing, so
// a server's reply can never start a local program.
std::optional<QUrl> webAddressOf(const QString& text);

// Hands a web address to the system's browser. Addresses that are not web addresses, and
// failures of the hand-over, open nothing, silently. Never throws.
void openExternalUrl(StateContainer& container, const QString& url);

} // namespace rurevuru
