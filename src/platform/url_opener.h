#pragma once

#include <QUrl>

namespace rurevuru {

// Hands a web address to the system's browser. The real implementation lives with the
// screens (it needs the GUI library); the core only names the address.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // False when the system could not open it.
    virtual bool open(const QUrl& url) = 0;
};

} // namespace rurevuru
