/*
 * Builds a scrolled reading page around one document and keeps its header in step with the
 * session. The constructor only prepares the scroll area; build() fills it and starts watching
 * authProvider, and from then on applySession() swaps the header at the top of the column and
 * passes the signed-in state to the document. The column and the document are null until build()
 * has run.
 */
#include "features/public/public_reading_page.h"

#include "features/public/legal_doc_view.h"
#include "features/public/public_page_header.h"
#include "features/public/public_site_nav.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/spacing.h"
#include "widgets/app_card.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

PublicReadingPage::PublicReadingPage(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_scroll(new QScrollArea(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PublicReadingPage::build(const QString& chip, const QString& title, const QString& description,
                              LegalDocView* doc)
{
    m_title = title;
    m_description = description;
    m_doc = doc;
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    m_column->setSpacing(0);
    m_column->addSpacing(space::xl);
    m_column->addWidget(new PublicSiteNav(chip));
    m_column->addSpacing(space::xl);
    auto* card = new AppCard(doc, QMargins(space::xxl, space::xxl, space::xxl, space::xxl));
    card->setObjectName(QStringLiteral("legalCard"));
    m_column->addWidget(card);
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    connect(doc, &LegalDocView::linkActivated, this, [this](const QString& path) { go(path); });
    container().watch(authProvider, this, [this] { applySession(); });
    // Puts the first header in without relying on the watch to do so; a second run with the same
    // session finds the header in place and keeps it.
    applySession();
}

PageHeader* PublicReadingPage::header() const
{
    // Both members are QPointers, so a deleted header reads as null and the living one is
    // returned; before build() the result is null.
    if (m_publicHeader)
        return m_publicHeader;
    return m_shellHeader;
}

void PublicReadingPage::applySession()
{
    const bool signedIn = container().read(authProvider).isSignedIn();
    if (signedIn && !m_shellHeader) {
        // Deleting the widget also takes it out of the layout and clears its QPointer, which lets
        // the other branch build it anew after the next change of session.
        delete m_publicHeader;
        m_shellHeader = new PageHeader(m_description);
        m_shellHeader->setObjectName(QStringLiteral("readingPageHeader"));
        // Index 0 lies above the first spacing added by build().
        m_column->insertWidget(0, m_shellHeader);
    } else if (!signedIn && !m_publicHeader) {
        delete m_shellHeader;
        m_publicHeader = publicPageHeader(m_title, m_description);
        m_column->insertWidget(0, m_publicHeader);
    }
    m_doc->setSignedIn(signedIn);
}

} // namespace rurevuru

#include "moc_public_reading_page.cpp"
