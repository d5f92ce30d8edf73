/*
 * Sends addresses through one replaceable function kept for the whole process, which starts as the
 * system's URL handler.
 */
#include "ui/external_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace rurevuru {

namespace {

void openWithSystem(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

ExternalUrlOpener& currentOpener()
{
    static ExternalUrlOpener opener = openWithSystem;
    return opener;
}

} // namespace

void openExternalUrl(const QString& url)
{
    if (const ExternalUrlOpener& opener = currentOpener())
        opener(url);
}

ExternalUrlOpener setExternalUrlOpener(ExternalUrlOpener opener)
{
    ExternalUrlOpener previous = std::move(currentOpener());
    // An empty opener puts the system handler back, so replacing never leaves the stored function
    // empty.
    currentOpener() = opener ? std::move(opener) : ExternalUrlOpener(openWithSystem);
    return previous;
}

} // namespace rurevuru
