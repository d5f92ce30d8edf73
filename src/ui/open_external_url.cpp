/*
 * Parses text strictly and passes it to the opener read from the container only if it is a full
 * web address; other text ends the call before the container is read.
 */
#include "ui/open_external_url.h"

#include "state/state_container.h"
#include "state/url_opener_provider.h"

namespace rurevuru {

std::optional<QUrl> webAddressOf(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // "http:page" has a scheme and so is not relative, yet it names no host.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

void openExternalUrl(StateContainer& container, const QString& url)
{
    const std::optional<QUrl> address = webAddressOf(url);
    if (!address)
        return;
    try {
        container.read(urlOpenerProvider).get().open(*address);
    } catch (...) {
        // Opening a page is a convenience: a failure shows nothing and stops nothing.
    }
}

} // namespace rurevuru
