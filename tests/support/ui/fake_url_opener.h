#pragma once

#include "ui/external_url.h"

#include <QStringList>

namespace rurevuru::test {

// Records the addresses the program would open in the browser, while it exists.
class FakeUrlOpener
{
public:
    FakeUrlOpener()
    {
        m_previous = setExternalUrlOpener([this](const QString& url) { opened << url; });
    }
    ~FakeUrlOpener() { setExternalUrlOpener(std::move(m_previous)); }
    FakeUrlOpener(const FakeUrlOpener&) = delete;
    FakeUrlOpener& operator=(const FakeUrlOpener&) = delete;

    QStringList opened;

private:
    ExternalUrlOpener m_previous;
};

} // namespace rurevuru::test
