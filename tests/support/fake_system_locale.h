#pragma once

#include "i18n/system_locale.h"

namespace rurevuru::test {

// A system that reports whatever locale name the test gives it.
class FakeSystemLocale final : public SystemLocale
{
public:
    explicit FakeSystemLocale(QString name = QStringLiteral("en-US")) : m_name(std::move(name)) {}
    QString preferredLocaleName() const override { return m_name; }
    void setName(QString name) { m_name = std::move(name); }

private:
    QString m_name;
};

} // namespace rurevuru::test
