/*
 * Shows one of two legal documents: the constructor takes the choice from the page's parameters,
 * fills a fresh LegalDocView and passes it to build.
 */
#include "features/public/legal_screen.h"

#include "features/public/legal_doc_view.h"
#include "features/public/legal_texts.h"

namespace rurevuru {

// The base is constructed first and takes the moved route, so the choice is read through params(),
// with terms when none is given.
LegalScreen::LegalScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : PublicReadingPage(container, std::move(route), parent),
      m_docKind(params().doc.value_or(LegalDoc::terms))
{
    setObjectName(QStringLiteral("LegalScreen"));
    auto* doc = new LegalDocView;
    const bool terms = m_docKind == LegalDoc::terms;
    if (terms)
        fillTermsOfService(*doc);
    else
        fillPrivacyPolicy(*doc);
    build(terms ? QStringLiteral("terms") : QStringLiteral("privacy"),
          terms ? QStringLiteral("Terms of Service") : QStringLiteral("Privacy Policy"), kDescription, doc);
}

} // namespace rurevuru

#include "moc_legal_screen.cpp"
