#pragma once

#include "features/public/public_reading_page.h"
#include "router/route_table.h"

namespace rurevuru {

// The Terms of Service at /terms and the Privacy Policy at /privacy, one page told which
// by the route.
class LegalScreen : public PublicReadingPage
{
    Q_OBJECT

public:
    static inline const QString kDescription = QStringLiteral("Effective August 9, 2026 · Rurevuru");

    explicit LegalScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    LegalDoc doc() const { return m_docKind; }

private:
    LegalDoc m_docKind;
};

} // namespace rurevuru
