/*
 * Hands a URL to the desktop; true means only that the request was accepted.
 */
#include "app/system_url_opener.h"

#include <QDesktopServices>

namespace rurevuru {

bool SystemUrlOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace rurevuru
