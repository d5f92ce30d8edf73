#pragma once

#include "platform/url_opener.h"

namespace rurevuru {

// Opens addresses through the desktop's own handler for web addresses.
class SystemUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl& url) override;
};

} // namespace rurevuru
