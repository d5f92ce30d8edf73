/*
 * Builds the guide page as one scrolling column and keeps the header at its top in step with the
 * session. The constructor lays out the fixed parts once, then applySession() puts in a header,
 * and the watch on authProvider calls it again when the session changes. Link clicks in the guide
 * and the help button both leave through go().
 */
#include "features/docs/docs_screen.h"

#include "features/docs/docs_guide_view.h"
#include "features/public/public_page_header.h"
#include "features/public/public_site_nav.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

DocsScreen::DocsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("DocsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Made without a parent: setWidget() below hands it to the scroll area, and the column's
    // layout adopts the widgets added to it.
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    m_column->setSpacing(0);
    m_column->addSpacing(space::xl);
    m_column->addWidget(new PublicSiteNav(QStringLiteral("docs")));
    m_column->addSpacing(space::xxl);
    m_guide = new DocsGuideView(container, [this](const QString& location) { go(location); });
    m_column->addWidget(m_guide);
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    // After it is put in, which fills it: the viewport behind it fills the page already.
    content->setAutoFillBackground(false);
    m_guide->setScrollArea(m_scroll);

    container.watch(authProvider, this, [this] { applySession(); });
    // Picks the first header. It needs m_column, so it has to come after the column is built.
    applySession();
}

QWidget* DocsScreen::header() const
{
    // Deleting a header clears its QPointer, so at most one of the two is set once applySession()
    // has run.
    if (m_publicHeader)
        return m_publicHeader;
    return m_shellHeader;
}

void DocsScreen::jump(const QString& id)
{
    m_guide->jump(id);
}

// Only the header changes with the session; the guide, its highlight and the scroll stay.
void DocsScreen::applySession()
{
    const bool signedIn = container().read(authProvider).isSignedIn();
    // The null check makes a repeated notice for the same state do nothing, so the header is not
    // rebuilt.
    if (signedIn && !m_shellHeader) {
        delete m_publicHeader;
        // The doubled ampersand shows as a single one; alone it would mark a keyboard mnemonic.
        QPushButton* help =
            appButton(QStringLiteral("Help && feedback"),
                      {.icon = IconId("life-buoy"), .name = QStringLiteral("docsHelpButton")});
        connect(help, &QPushButton::clicked, this, [this] { go(QStringLiteral("/help")); });
        m_shellHeader = new PageHeader(kDescription, help);
        m_shellHeader->setObjectName(QStringLiteral("docsPageHeader"));
        // Index 0 puts it above the spacing and the site navigation, where the deleted header
        // stood.
        m_column->insertWidget(0, m_shellHeader);
    } else if (!signedIn && !m_publicHeader) {
        delete m_shellHeader;
        m_publicHeader = publicPageHeader(QStringLiteral("Docs"), kDescription);
        m_publicHeader->setObjectName(QStringLiteral("docsPublicHeader"));
        m_column->insertWidget(0, m_publicHeader);
    }
}

} // namespace rurevuru

#include "moc_docs_screen.cpp"
