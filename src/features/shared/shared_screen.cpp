#include "features/shared/shared_screen.h"

#include "data/app_database.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/app_spinner.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/wrap_layout.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace rurevuru {

namespace {

using Filter = SharedItemView::Filter;

// A date with the cells' padding of 16 on either side, on one line. The type column is as
// wide as its labels: a share of the width broke "Campaign" in two on a laptop screen.
constexpr int kUpdatedWidth = 118;

QString keyOf(const SharedItem& item)
{
    return item.kind + QLatin1Char(':') + item.uuid;
}

bool sameItem(const SharedItem& a, const SharedItem& b)
{
    return a.kind == b.kind && a.uuid == b.uuid && a.name == b.name && a.metaJson == b.metaJson &&
           a.updatedAt == b.updatedAt;
}

// An item's name: a link in the primary colour where the item opens, plain text elsewhere.
class SharedNameCell : public QWidget
{
public:
    explicit SharedNameCell(std::function<void()> open) : m_open(std::move(open))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        label = new TextLabel(QString(), TextRole::BodyMedium);
        applyRole(label, TypeRole::Strong);
        label->setWordWrap(true);
        label->setMaxLines(2);
        label->setToolTipWhenCut(true);
        layout->addWidget(label);
    }

    void setLink(bool link)
    {
        m_link = link;
        label->setColorToken(link ? &AppTokens::primary : &AppTokens::foreground);
        setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    TextLabel* label;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_link && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
    }

private:
    std::function<void()> m_open;
    bool m_link = false;
};

} // namespace

// The widgets of one table row, made once per item and updated in place.
struct SharedRow
{
    SharedNameCell* name = nullptr;
    BodyCell* type = nullptr;
    BodyCell* details = nullptr;
    BodyCell* updated = nullptr;
    QPushButton* open = nullptr;
    QPushButton* unshare = nullptr;
    QPushButton* leave = nullptr;
    QList<QWidget*> cells;
};

SharedScreen::SharedScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_rows(nullptr, {.key = keyOf,
                       .make = [this](const SharedItem& item, int) { return makeRow(item); },
                       .update =
                           [](SharedRow* row, const SharedItem& item) {
                               const bool opens = !SharedItemView::route(item).isEmpty();
                               row->name->label->setText(item.name);
                               row->name->setLink(opens);
                               row->type->label()->setText(SharedItemView::typeLabel(item));
                               row->details->label()->setText(SharedItemView::details(item));
                               row->updated->label()->setText(SharedItemView::updatedText(item));
                               row->open->setVisible(opens);
                               row->unshare->setVisible(item.kind == QLatin1String("sheet_out"));
                               row->leave->setVisible(item.kind == QLatin1String("campaign_joined"));
                           },
                       .leave = {},
                       .same = sameItem})
{
    setObjectName(QStringLiteral("SharedScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildBody());
    m_items.follow(this->container(), sharedItemsProvider, this, [this] { requestRender(); });
    renderNow();
}

SharedScreen::~SharedScreen() = default;

QWidget* SharedScreen::buildBody()
{
    auto* header = new PageHeader(
        QStringLiteral("Everything shared with you, and everything you have shared with other players."));
    header->setObjectName(QStringLiteral("sharedHeader"));
    m_card = new SectionCard(SharedItemView::title(m_filter), QString(), buildCardBody());
    m_card->setObjectName(QStringLiteral("sharedCard"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(space::xl);
    column->addWidget(buildFilters());
    column->addSpacing(space::xl);
    column->addWidget(m_card);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sharedScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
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
    m_spinnerBox = new QWidget;
    auto* spinnerRow = new QHBoxLayout(m_spinnerBox);
    spinnerRow->setContentsMargins(space::xxxl, space::xxxl, space::xxxl, space::xxxl);
    auto* spinner = new AppSpinner;
    spinner->setObjectName(QStringLiteral("sharedSpinner"));
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);

    using W = AdminColumnWidth;
    m_table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Details"),
                              QStringLiteral("Updated"), QStringLiteral("Actions")},
                             {},
                             {{0, W::flex(1.6)},
                              {1, W::intrinsic()},
                              {2, W::flex(1.8)},
                              {3, W::fixed(kUpdatedWidth)},
                              {4, W::intrinsic()}});
    m_table->setObjectName(QStringLiteral("sharedTable"));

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

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* part : {m_spinnerBox, static_cast<QWidget*>(m_table), static_cast<QWidget*>(m_empty)}) {
        part->hide();
        column->addWidget(part);
    }
    return body;
}

SharedRow* SharedScreen::makeRow(const SharedItem& item)
{
    const QString key = keyOf(item);
    const QString name = item.kind + QLatin1Char('-') + item.uuid;
    auto* row = new SharedRow;
    using Options = BodyCell::Options;
    row->name = new SharedNameCell([this, key] {
        if (const SharedItem* shown = latest(key))
            go(SharedItemView::route(*shown));
    });
    row->name->setObjectName(QStringLiteral("sharedName-") + name);
    // Every cell sits in the middle of its row, level with the buttons.
    row->type = new BodyCell(QString(), Options{.muted = true, .centered = true, .oneLine = true});
    row->details = new BodyCell(QString(), Options{.muted = true, .centered = true});
    row->updated = new BodyCell(QString(), Options{.muted = true, .centered = true, .oneLine = true});
    row->open = appButton(QStringLiteral("Open"),
                          {.size = ButtonSize::Small, .name = QStringLiteral("sharedOpen-") + name});
    connect(row->open, &QPushButton::clicked, this, [this, key] {
        if (const SharedItem* shown = latest(key))
            go(SharedItemView::route(*shown));
    });
    row->unshare = appButton(QStringLiteral("Unshare"), {.variant = ButtonVariant::Text,
                                                         .size = ButtonSize::Small,
                                                         .name = QStringLiteral("sharedUnshare-") + name});
    connect(row->unshare, &QPushButton::clicked, this, [this, key] { unshare(key); });
    row->leave = appButton(QStringLiteral("Leave"), {.variant = ButtonVariant::Text,
                                                     .size = ButtonSize::Small,
                                                     .name = QStringLiteral("sharedLeave-") + name});
    connect(row->leave, &QPushButton::clicked, this, [this, key] { leave(key); });
    row->cells = {new BodyCell(QString(), Options{.child = row->name, .centered = true}), row->type,
                  row->details, row->updated, new RowActions({row->open, row->unshare, row->leave})};
    return row;
}

const SharedItem* SharedScreen::latest(const QString& key) const
{
    if (!m_items || !m_items->state().latest())
        return nullptr;
    for (const SharedItem& item : *m_items->state().latest()) {
        if (keyOf(item) == key)
            return &item;
    }
    return nullptr;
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
        m_table->hide();
        m_empty->hide();
        m_card->setDescription(QString());
        return;
    }
    static const std::vector<SharedItem> none;
    renderItems(state.hasError() || !state.latest() ? none : *state.latest());
}

void SharedScreen::renderItems(const std::vector<SharedItem>& items)
{
    std::vector<SharedItem> listed;
    for (const SharedItem& item : items) {
        if (SharedItemView::keeps(m_filter, item))
            listed.push_back(item);
    }
    m_rows.apply(listed);
    const QList<SharedRow*> rows = m_rows.rows();
    QList<AdminTableRow> tableRows;
    for (int i = 0; i < rows.size(); ++i)
        tableRows.append({rows[i]->cells, i + 1 < rows.size()});
    m_table->setRows(tableRows);
    m_card->setDescription(SharedItemView::description(m_filter, int(rows.size())));
    m_table->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
}

void SharedScreen::unshare(const QString& key)
{
    const SharedItem* shown = latest(key);
    if (!shown)
        return;
    const SharedItem item = *shown;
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
                self->container().read(databaseProvider).get().unshareSheet(item.uuid, recipient);
            });
        });
}

void SharedScreen::leave(const QString& key)
{
    const SharedItem* shown = latest(key);
    if (!shown)
        return;
    const SharedItem item = *shown;
    QPointer<SharedScreen> self(this);
    showAppActionConfirm(
        this, QStringLiteral("Leave campaign"), QStringLiteral("Leave ") + item.name + QLatin1Char('?'),
        QStringLiteral("Leave"), [self, item](bool confirmed) {
            if (!confirmed || !self)
                return;
            runWrite(self, WriteFailure::snackBar(),
                     [&] { self->container().read(databaseProvider).get().leaveSharedCampaign(item.uuid); });
        });
}

} // namespace rurevuru

#include "moc_shared_screen.cpp"
