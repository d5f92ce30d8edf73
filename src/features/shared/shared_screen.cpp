#include "features/shared/shared_screen.h"

#include "data/store/social.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/list_row_view.h"
#include "ui/list_table_header.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/app_spinner.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"
#include "widgets/wrap_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace rurevuru {

namespace {

using Filter = SharedItemView::Filter;

QString keyOf(const SharedItem& item)
{
    return item.kind + QLatin1Char(':') + item.uuid;
}

bool sameItem(const SharedItem& a, const SharedItem& b)
{
    return a.kind == b.kind && a.uuid == b.uuid && a.name == b.name && a.metaJson == b.metaJson &&
           a.updatedAt == b.updatedAt;
}

} // namespace

SharedScreen::SharedScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_model({.key = keyOf, .same = sameItem, .data = [](const SharedItem& item, int role) -> QVariant {
                   return role == Qt::DisplayRole ? QVariant(item.name) : QVariant();
               }})
{
    setObjectName(QStringLiteral("SharedScreen"));
    // Made, styled, laid out and painted in the turn of the click, the page takes more than a
    // frame.
    openInSteps();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildBody());
    if (outOfItsStack()) {
        // Made out of sight in the turn of the click, the page reads the list in the next one
        // and makes its table and lists the rows there, before it is put in its stack and
        // shown: a thousand shares read, filtered and listed with the page took more than a
        // frame, the store's read alone a fifth of the click's turn.
        QTimer::singleShot(0, this, [this] {
            followItems();
            renderNow();
        });
    } else {
        followItems();
    }
    renderNow();
}

void SharedScreen::followItems()
{
    m_items.follow(container(), sharedItemsProvider, this, [this] { requestRender(); });
}

SharedScreen::~SharedScreen() = default;

QWidget* SharedScreen::buildBody()
{
    auto* header = new PageHeader(
        QStringLiteral("Everything shared with you, and everything you have shared with other players."));
    header->setObjectName(QStringLiteral("sharedHeader"));
    m_card = new SectionCard(SharedItemView::title(m_filter), QString(), buildCardBody());
    m_card->setObjectName(QStringLiteral("sharedCard"));

    // The scroll area takes its content while that is empty: handed a finished tree, it would
    // style every widget of it at once, in the turn that makes the page.
    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("sharedScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(space::xl);
    column->addWidget(buildFilters());
    column->addSpacing(space::xl);
    column->addWidget(m_card);
    column->addStretch(1);
    return scroll;
}

QWidget* SharedScreen::buildFilters()
{
    auto* filters = new QWidget;
    auto* wrap = new WrapLayout(filters, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        Filter filter;
        const char* label;
        const char* name;
    } kFilters[] = {{Filter::all, "All", "sharedFilterAll"},
                    {Filter::in, "Shared with me", "sharedFilterIn"},
                    {Filter::out, "Shared by me", "sharedFilterOut"}};
    for (const auto& entry : kFilters) {
        auto* button = appButton(QString::fromLatin1(entry.label),
                                 {.size = ButtonSize::Small, .name = QString::fromLatin1(entry.name)});
        const Filter filter = entry.filter;
        connect(button, &QPushButton::clicked, this, [this, filter] { setFilter(filter); });
        wrap->addWidget(button);
        m_filterButtons.append(button);
    }
    paintFilters();
    return filters;
}

QWidget* SharedScreen::buildCardBody()
{
    m_cardBody = new QWidget;
    m_cardColumn = new QVBoxLayout(m_cardBody);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(0);
    m_spinnerBox = new QWidget(m_cardBody);
    auto* spinnerRow = new QHBoxLayout(m_spinnerBox);
    spinnerRow->setContentsMargins(space::xxxl, space::xxxl, space::xxxl, space::xxxl);
    auto* spinner = new AppSpinner;
    spinner->setObjectName(QStringLiteral("sharedSpinner"));
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    m_spinnerBox->hide();
    m_cardColumn->addWidget(m_spinnerBox);
    // The table and the empty state are made when first shown: a visit shows one of them,
    // and making both took a good part of the turn that makes the page.
    return m_cardBody;
}

void SharedScreen::makeTable()
{
    if (m_table != nullptr)
        return;
    m_table = new QWidget(m_cardBody);
    m_table->setObjectName(QStringLiteral("sharedTable"));
    m_table->hide();
    // Between the spinner and the empty state.
    m_cardColumn->insertWidget(m_cardColumn->indexOf(m_spinnerBox) + 1, m_table);
    auto* tableColumn = new QVBoxLayout(m_table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(new ListTableHeader(
        {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Details"), QStringLiteral("Updated"),
         QStringLiteral("Actions")},
        [](int width) {
            const SharedListDelegate::Columns c = SharedListDelegate::columns(width);
            return QList<int>{c.name, c.type, c.details, c.updated, c.actions};
        },
        m_table));
    // The rows are painted: a long list makes no widget per item. The list is as tall as its
    // rows, so the page scrolls as one.
    m_list = new ListRowView(m_table);
    m_list->setObjectName(QStringLiteral("sharedList"));
    auto* delegate = new SharedListDelegate(m_model);
    m_list->setRowDelegate(delegate);
    m_list->setModel(&m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("inCard", true);
    tableColumn->addWidget(m_list);
    connect(delegate, &SharedListDelegate::actionClicked, this, &SharedScreen::act);
    // Tab reaches the list after the filters, and the empty state's buttons after it.
    QWidget* last = chainTabStops(m_filterButtons.last(), m_table);
    if (m_empty != nullptr)
        chainTabStops(last, m_empty);
}

void SharedScreen::makeEmpty()
{
    if (m_empty != nullptr)
        return;
    auto* characters =
        appButton(QStringLiteral("Open characters"), {.name = QStringLiteral("sharedOpenCharacters")});
    connect(characters, &QPushButton::clicked, this, [this] { go(QStringLiteral("/characters")); });
    auto* campaigns =
        appButton(QStringLiteral("Open campaigns"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("sharedOpenCampaigns")});
    connect(campaigns, &QPushButton::clicked, this, [this] { go(QStringLiteral("/campaigns")); });
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::md);
    actionRow->addStretch(1);
    actionRow->addWidget(characters);
    actionRow->addWidget(campaigns);
    actionRow->addStretch(1);
    m_empty =
        new AdminEmpty(IconId("share-2"), QStringLiteral("Nothing shared yet"),
                       QStringLiteral("When someone shares a sheet with you, or you share a sheet or invite "
                                      "players to a campaign, it will show up here after sync."),
                       actions);
    m_empty->setObjectName(QStringLiteral("sharedEmpty"));
    m_empty->hide();
    m_cardColumn->addWidget(m_empty);
    chainTabStops(m_list != nullptr ? static_cast<QWidget*>(m_list) : m_filterButtons.last(), m_empty);
}

void SharedScreen::act(const SharedItem& item, SharedListDelegate::Action action)
{
    switch (action) {
    case SharedListDelegate::Action::open:
        if (const QString route = SharedItemView::route(item); !route.isEmpty())
            go(route);
        return;
    case SharedListDelegate::Action::unshare:
        unshare(item);
        return;
    case SharedListDelegate::Action::leave:
        leave(item);
        return;
    }
}

void SharedScreen::setFilter(Filter filter)
{
    m_filter = filter;
    paintFilters();
    requestRender();
}

void SharedScreen::paintFilters()
{
    for (int i = 0; i < m_filterButtons.size(); ++i)
        setButtonVariant(m_filterButtons[i],
                         int(m_filter) == i ? ButtonVariant::Filled : ButtonVariant::Outlined);
}

void SharedScreen::render()
{
    m_card->titleLabel()->setText(SharedItemView::title(m_filter));
    if (!m_items)
        return;
    const auto& state = m_items->state();
    // Only the first load shows the spinner; a failed list reads as nothing shared.
    const bool waiting = state.isLoading() && !state.latest();
    m_spinnerBox->setVisible(waiting);
    if (waiting) {
        for (QWidget* part : {m_table, static_cast<QWidget*>(m_empty)}) {
            if (part != nullptr)
                part->hide();
        }
        m_card->setDescription(QString());
        return;
    }
    static const std::vector<SharedItem> none;
    renderItems(state.hasError() || !state.latest() ? none : *state.latest());
}

bool SharedScreen::outOfItsStack() const
{
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack != nullptr && stack->indexOf(const_cast<SharedScreen*>(this)) < 0;
}

void SharedScreen::renderItems(const std::vector<SharedItem>& items)
{
    std::vector<SharedItem> listed;
    for (const SharedItem& item : items) {
        if (SharedItemView::keeps(m_filter, item))
            listed.push_back(item);
    }
    keepScrollBarFor(listed.size());
    m_model.apply(listed);
    m_card->setDescription(SharedItemView::description(m_filter, int(listed.size())));
    if (listed.empty())
        makeEmpty();
    else
        makeTable();
    if (m_table != nullptr)
        m_table->setVisible(!listed.empty());
    if (m_empty != nullptr)
        m_empty->setVisible(listed.empty());
}

void SharedScreen::keepScrollBarFor(std::size_t rows)
{
    // Rows more than the window could show at their least height surely overflow the page: its
    // bar is there from the start, so the rows are not laid out and painted once more a bar
    // narrower when it appears. Fewer leave the bar to show as needed.
    constexpr int kLeastRowHeight =
        SharedListDelegate::kButtonHeight + 2 * (ListRowDelegate::kPaddingY + ListRowDelegate::kInsetY);
    int tallest = window()->height();
    if (const QScreen* shown = screen())
        tallest = std::max(tallest, shown->availableGeometry().height());
    const bool overflows = rows > std::size_t(tallest / kLeastRowHeight);
    m_scroll->setVerticalScrollBarPolicy(overflows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void SharedScreen::unshare(const SharedItem& item)
{
    // Without the recipient there is nothing the server could withdraw.
    const QString recipient = SharedItemView::recipientUuid(item);
    if (recipient.isEmpty())
        return;
    QPointer<SharedScreen> self(this);
    showAppActionConfirm(
        this, QStringLiteral("Unshare sheet"), SharedItemView::unshareQuestion(item),
        QStringLiteral("Unshare"), [self, item, recipient](bool confirmed) {
            if (!confirmed || !self)
                return;
            runWrite(self, WriteFailure::snackBar(), [&] {
                store::unshareSheet(self->container().read(databaseProvider).get(), item.uuid, recipient);
            });
        });
}

void SharedScreen::leave(const SharedItem& item)
{
    QPointer<SharedScreen> self(this);
    showAppActionConfirm(
        this, QStringLiteral("Leave campaign"), QStringLiteral("Leave ") + item.name + QLatin1Char('?'),
        QStringLiteral("Leave"), [self, item](bool confirmed) {
            if (!confirmed || !self)
                return;
            runWrite(self, WriteFailure::snackBar(), [&] {
                store::leaveSharedCampaign(self->container().read(databaseProvider).get(), item.uuid);
            });
        });
}

} // namespace rurevuru

#include "moc_shared_screen.cpp"
