/*
 * Shows one catalog entry as a scrolled page: a header with titles and actions, then a card with
 * the fields. The constructor builds everything but the fields, and setEntry() fills in the texts
 * and puts a new grid in the card when the entry or kind has changed. The header is rearranged
 * from its own resize events, caught by an event filter. The star reports to the callback given to
 * setOnToggleFavorite(), and the back button goes to listPath().
 */
#include "features/reference/catalog_entry_page.h"

#include "features/reference/catalog_entry_paths.h"
#include "features/reference/catalog_star_button.h"
#include "features/reference/catalog_table_columns.h"
#include "features/reference/catalog_view_grid.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace rurevuru {

CatalogEntryPage::CatalogEntryPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("catalogEntryPage"));
    // Made from the top down, each part in its place before it is filled; the scroll area is
    // handed its content while that is still empty.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    usePageScrollBars(m_scroll);
    outer->addWidget(m_scroll);
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("catalogEntryPageContent"));
    m_scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::xl);
    column->addWidget(buildHeader(content));
    // The card starts without a child; the first setEntry() gives it the fields.
    m_card = new AppCard(nullptr, QMargins(space::xl, space::xl, space::xl, space::xl), content);
    m_card->setObjectName(QStringLiteral("catalogEntryCard"));
    column->addWidget(m_card);
    // The stretch takes the spare height, so a short entry does not pull its card down to the
    // bottom of the page.
    column->addStretch(1);
}

QWidget* CatalogEntryPage::buildHeader(QWidget* parent)
{
    m_header = new QWidget(parent);
    m_header->setObjectName(QStringLiteral("catalogEntryHeader"));
    m_kindLabel = new TextLabel(m_header);
    applyRole(m_kindLabel, TypeRole::Body);
    m_kindLabel->setLineHeight(1.4);
    m_kindLabel->setColorToken(&AppTokens::mutedForeground);
    m_kindLabel->setObjectName(QStringLiteral("catalogEntryKind"));
    m_title = new TextLabel(m_header);
    applyRole(m_title, TypeRole::Display);
    m_title->setLineHeight(1.2);
    m_title->setWordWrap(true);
    m_title->setObjectName(QStringLiteral("catalogEntryTitle"));
    auto* titles = new QWidget(m_header);
    auto* titleColumn = new QVBoxLayout(titles);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(space::xs);
    titleColumn->addWidget(m_kindLabel);
    titleColumn->addWidget(m_title);

    m_actions = new QWidget(m_header);
    m_star = new CatalogStarButton(18, m_actions);
    connect(m_star, &QAbstractButton::clicked, this, &CatalogEntryPage::toggleFavorite);
    // The button has no text yet, because "Back to ..." depends on the list and is written by
    // setEntry().
    m_back = appButton(QString(), {.variant = ButtonVariant::Outlined,
                                   .size = ButtonSize::Small,
                                   .name = QStringLiteral("catalogEntryBack")});
    // listPath() is worked out at the click, so the button follows the latest filter and list kind
    // without a new connection.
    connect(m_back, &QAbstractButton::clicked, this, [this] { goTo(this, listPath()); });
    auto* actions = new WrapLayout(m_actions, space::md, space::md);
    actions->setLineAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    actions->addWidget(m_star);
    actions->addWidget(m_back);
    QSizePolicy actionsPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The star and the button may wrap onto two lines, so the height of this box depends on its
    // width.
    actionsPolicy.setHeightForWidth(true);
    m_actions->setSizePolicy(actionsPolicy);

    m_headerLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_header);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout->setSpacing(space::xl);
    m_headerLayout->addWidget(titles, 1, Qt::AlignTop);
    m_headerLayout->addWidget(m_actions, 0, Qt::AlignTop);
    // The filter watches the header rather than the page, whose width also includes the margins
    // around the column.
    m_header->installEventFilter(this);
    return m_header;
}

bool CatalogEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::Resize)
        arrangeHeader(m_header->width());
    // The event is passed on, so the header still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CatalogEntryPage::arrangeHeader(int width)
{
    // A width of 720 counts as wide, 719 does not. The layout is touched only when that answer
    // changes, as this runs on each resize of the header. m_wideHeader starts as true to match the
    // left-to-right layout made in buildHeader(); the two starting values have to agree, or the
    // first arrangement would be skipped.
    const bool wide = width >= kWideHeader;
    if (wide == m_wideHeader)
        return;
    m_wideHeader = wide;
    // Side by side, top-aligned, 16 apart; or the actions 12 under the title, from the left.
    m_headerLayout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_headerLayout->setSpacing(wide ? space::xl : space::lg);
    // Item 1 is the actions. Side by side they get no stretch, which leaves the spare width to the
    // titles; stacked, both items have a stretch of 1.
    m_headerLayout->setStretch(1, wide ? 0 : 1);
}

void CatalogEntryPage::setEntry(const CatalogEntry& entry, const QString& kind, const QString& filter,
                                const std::optional<QString>& listKind)
{
    // The way back is refreshed ahead of the early return below, since the same entry may be
    // opened again from another list.
    m_filter = filter;
    // An empty list kind that was passed in stays empty and means every kind; only a missing one
    // falls back to kind.
    m_listKind = listKind.value_or(kind);
    // Back to the list it came from: one kind's list by its name, in lower case; a list of
    // every kind by its source, the built-in one by its title as written.
    const QString list = m_listKind.isEmpty() && filter == QLatin1String("srd")
                             ? catalogKindTitle(QString(), false)
                             : catalogKindPlural(m_listKind).toLower();
    // A list kind of "spell" gives "Back to spells". With an empty list kind, the filter
    // "homebrew" gives "Back to homebrew", because catalogKindPlural() answers "Homebrew" for an
    // empty kind.
    m_back->setText(QStringLiteral("Back to ") + list);
    // The uuid alone does not settle it: an entry can keep its uuid while its name or data
    // changes, and the page then has to be filled again.
    const bool sameEntry = m_entry && m_entry->uuid == entry.uuid && m_entry->name == entry.name &&
                           m_entry->dataJson == entry.dataJson && m_entry->source == entry.source;
    // The kind is compared as well, because it chooses which fields the grid shows.
    if (sameEntry && m_fields && kind == m_kind)
        return;
    m_entry = entry;
    m_kind = kind;
    m_kindLabel->setText(catalogKindSingular(kind));
    m_title->setText(entry.name);
    auto* fields = new CatalogViewGrid(entry, catalogViewFieldsForKind(kind), CatalogViewGrid::Density::page);
    fields->setObjectName(QStringLiteral("catalogEntryFields"));
    m_card->setChild(fields); // the card lets go of the former fields
    // m_fields only points at the card's child, so it has to move along whenever the card takes a
    // new one.
    m_fields = fields;
}

void CatalogEntryPage::setFavored(bool favored)
{
    // The flag is what the next click hands to the callback, so it is stored even if the star
    // already shows that state.
    m_favored = favored;
    if (m_star->isFavored() != favored)
        m_star->setFavored(favored);
}

// Uses the list's kind, not the entry's: from a list of every kind it is empty, and the path leads
// back to that whole list.
QString CatalogEntryPage::listPath() const
{
    return catalogListPath(m_filter, m_listKind);
}

void CatalogEntryPage::toggleFavorite()
{
    if (!m_onToggleFavorite)
        return;
    // The callback receives the state from before the click and may lead to the page being
    // destroyed, so self is tested after the call. A false result leaves the star as it was.
    const QPointer<CatalogEntryPage> self(this);
    // The page's star follows the stored favourites, which deliver after the write.
    if (m_onToggleFavorite(m_favored) && self)
        setFavored(!m_favored);
}

} // namespace rurevuru

#include "moc_catalog_entry_page.cpp"
