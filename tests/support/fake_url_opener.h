#pragma once

#include "platform/url_opener.h"

#include <QList>
#include <QUrl>

namespace rurevuru::test {

// Records every address handed to the browser and answers with `result`.
class FakeUrlOpener final : public UrlOpener
{
public:
    QList<QUrl> opened;
    bool result = true;

    bool open(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }
};

} // namespace rurevuru::test
