/*
 * Builds the popover that reports the sync state and keeps it current while it is open. Opening
 * creates the panel, hands it to the overlay host with a placement callback and then chooses where
 * the focus goes. The panel has two separate feeds: watched providers rewrite the status line, and
 * a live query over the outbox delivers the held-back and waiting changes, which two keyed lists
 * turn into rows. A delivery or a failure of the query ends in contentChanged, on which the layer
 * lays itself out again from the height the panel measures. The widgets must exist before the
 * feeds start, because the handlers use them unchecked.
 */
#include "features/shell/sync_status_panel.h"

#include "data/store/live_query.h"
#include "data/store/watch.h"
#include "data/sync/refusal_words.h"
#include "features/shell/online_pill.h"
#include "features/shell/popover_frame.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"
#include "widgets/rounded_outline.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kPadding = space::lg;

QString capitalized(QString text)
{
    // Indexing the first character of an empty string is out of range, so empty text goes back as
    // it came.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

TextLabel* label(const QString& text, TypeRole role, TokenRef color, const QString& name)
{
    // The label has no parent yet; the caller must put it in a layout, which gives it one.
    auto* shown = new TextLabel(text, TextRole::BodySmall);
    shown->setObjectName(name);
    shown->setTextFont(roleFont(role));
    shown->setColorToken(color);
    return shown;
}

// A heading over a group of rows, with the rows' own column under it.
QWidget* section(const QString& heading, const QString& name, QVBoxLayout*& rows)
{
    auto* box = new QWidget;
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    auto* title =
        label(heading, TypeRole::Overline, &AppTokens::mutedForeground, name + QStringLiteral("Title"));
    title->setUpperCase(true);
    column->addWidget(title);
    // The rows get a layout of their own, handed back through the reference, so that what the
    // caller later adds to the outer column ("Send again", the count of further changes) stays
    // below them however many there are.
    rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::md);
    column->addLayout(rows);
    return box;
}

} // namespace

// Under the anchor, its right edge under the anchor's, and no taller than the window leaves
// room for.
QRect panelRect(const QWidget* anchor, const QSize& window, int height)
{
    constexpr int kMargin = 8;
    constexpr int kGap = 6;
    // The anchor is taken in its window's coordinates, so the size passed in must be that of the
    // same space. QRect's right() and bottom() name the last pixel inside, hence the + 1 wherever
    // an edge is needed below.
    const QRect at(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
    const int top = at.bottom() + 1 + kGap;
    // In a 1280 by 800 window, with an anchor ending at x 1200 and y 48, the panel is 380 wide at
    // left 1200 - 380 = 820 and top 48 + 6 = 54. In a window 320 wide it shrinks to 304 and the
    // clamp moves it to left 8.
    const int width = std::min(SyncStatusPanel::kWidth, window.width() - 2 * kMargin);
    const int left =
        std::clamp(at.right() + 1 - width, kMargin, std::max(kMargin, window.width() - kMargin - width));
    // The panel gets its wished height up to the bottom margin: 800 - 8 - 54 = 738 in that window.
    // The max with 0 covers an anchor so low that no room is left, since std::clamp must not get
    // an upper bound below its lower one.
    return {left, top, width, std::clamp(height, 0, std::max(0, window.height() - kMargin - top))};
}

// ---------------------------------------------------------------------------------------------

WaitingChangeRow::WaitingChangeRow(QWidget* parent)
    : QWidget(parent), m_title(label(QString(), TypeRole::DetailStrong, &AppTokens::popoverForeground,
                                     QStringLiteral("waitingChangeTitle"))),
      m_kind(new AppBadge(QString(), AppBadgeVariant::secondary)),
      m_reason(label(QString(), TypeRole::Caption, &AppTokens::mutedForeground,
                     QStringLiteral("waitingChangeReason")))
{
    setObjectName(QStringLiteral("waitingChange"));
    m_title->setToolTipWhenCut(true);
    m_kind->setObjectName(QStringLiteral("waitingChangeKind"));
    // A server's reason can be long: it wraps to three lines at most, and the tooltip gives the
    // rest.
    m_reason->setWordWrap(true);
    m_reason->setMaxLines(3);
    m_reason->setToolTipWhenCut(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xxs);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::md);
    // The title takes the spare width, which keeps the badge at the right edge; a long title is
    // cut rather than pushing the badge out.
    line->addWidget(m_title, 1);
    line->addWidget(m_kind, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(m_reason);
}

QString WaitingChangeRow::titleOf(const RecordOfRow& record)
{
    // A record without a name of its own is described by its kind: "pins timer" gives "Your pins
    // timer", and a kind such as "note" would give "A note". A record that can have a name but has
    // an empty one reads "Without a name" instead, and its kind goes in the badge.
    if (!record.named)
        return capitalized(record.kind == u"pinned items" || record.kind == u"pins timer" ||
                                   record.kind == u"appearance settings"
                               ? QStringLiteral("your ") + record.kind
                               : QStringLiteral("a ") + record.kind);
    return record.name.isEmpty() ? QStringLiteral("Without a name") : record.name;
}

QString WaitingChangeRow::kindOf(const RecordOfRow& record)
{
    // Empty for an unnamed record, because titleOf has already put the kind in the title and the
    // badge would say it twice.
    return record.named ? capitalized(record.kind) : QString();
}

QString WaitingChangeRow::reasonOf(const HeldBack& held)
{
    // The first two causes are found in the change itself and fall back to a standard wording when
    // no reason was stored. A refusal leaves the switch for the return below, which has a sentence
    // of its own for a server that gave no reason.
    switch (held.why) {
    case HeldBackWhy::tooLarge:
        return refusal_words::sentence(
            QStringLiteral("too large to sync: ") +
            (held.reason.isEmpty() ? OutboxSetAside::tooLargeReason() : held.reason));
    case HeldBackWhy::keyTooLong:
        return refusal_words::sentence(
            QStringLiteral("cannot be synced: ") +
            (held.reason.isEmpty() ? OutboxSetAside::keyTooLongReason() : held.reason));
    case HeldBackWhy::refused:
        break;
    }
    return held.reason.isEmpty()
               ? QStringLiteral("Refused by the server, which gave no reason.")
               : QStringLiteral("Refused by the server: ") + refusal_words::sentence(held.reason);
}

QString WaitingChangeRow::lastRefusalOf(const QString& reason)
{
    // This is for a change that still waits after an earlier refusal, so the closing sentence says
    // that it will be tried again. An empty reason here means a refusal without words, not the
    // lack of a refusal.
    return (reason.isEmpty()
                ? QStringLiteral("Refused by the server last time, without a reason.")
                : QStringLiteral("Refused by the server last time: ") + refusal_words::sentence(reason)) +
           QStringLiteral(" It goes again with the next sync.");
}

void WaitingChangeRow::setChange(const WaitingChange& change)
{
    // A row is reused for later versions of its change, so each text and each visibility is set
    // anew, also when it becomes empty.
    m_title->setText(titleOf(change.record));
    const QString kind = kindOf(change.record);
    m_kind->setText(kind);
    m_kind->setVisible(!kind.isEmpty());
    QString reason;
    // Being held back outranks an earlier refusal, as the two texts promise different things.
    // Without either, the reason line is hidden. An optional that holds an empty string still
    // counts as a refusal and gets its text.
    if (change.held)
        reason = reasonOf(*change.held);
    else if (change.lastRefusal)
        reason = lastRefusalOf(*change.lastRefusal);
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    // A screen reader hears title and kind as one name, as in "Mira, Character" for a record named
    // Mira of kind "character", and the reason as the description.
    setAccessibleName(kind.isEmpty() ? m_title->text() : m_title->text() + QStringLiteral(", ") + kind);
    setAccessibleDescription(m_reason->text());
}

QString WaitingChangeRow::title() const
{
    return m_title->text();
}

QString WaitingChangeRow::kind() const
{
    // isVisibleTo asks whether the badge would show if the row did, so the answer is right even
    // before the row is on screen, when isVisible would be false.
    return m_kind->isVisibleTo(this) ? m_kind->text() : QString();
}

QString WaitingChangeRow::reason() const
{
    return m_reason->isVisibleTo(this) ? m_reason->text() : QString();
}

// ---------------------------------------------------------------------------------------------

SyncStatusPanel::SyncStatusPanel(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("syncStatusPanel"));
    auto* column = new QVBoxLayout(this);
    // The inset keeps the children off the rounded outline that paintEvent draws. contentHeight
    // counts the same inset, so the two must change together.
    const int inset = roundedOutlineInset(kRadius);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto* divider = new QWidget;
    divider->setObjectName(QStringLiteral("syncStatusDivider"));
    // This height is the 1 that contentHeight adds between header and body.
    divider->setFixedHeight(1);
    column->addWidget(divider);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("syncStatusScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // Tab passes over the scroll area, so that it is no extra stop on the way to the button.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    // buildBody also sets m_heldList and m_waitingList, which the row lists below need. setWidget
    // turns on the body's background fill, so turning it off has to come after this call.
    m_scroll->setWidget(buildBody());
    // The scroll area fills what it holds with the window's colour; the panel's shows through.
    m_body->setAutoFillBackground(false);

    // Rows are matched by the outbox row's id, so a change that stays in the list keeps its widget
    // when others come or go. make returns a blank row; its texts come from update alone.
    const auto recipe = [](QVBoxLayout*) {
        return KeyedRowList<WaitingChange, WaitingChangeRow>::Recipe{
            .key = [](const WaitingChange& change) { return QString::number(change.rowId); },
            .make = [](const WaitingChange&, int) { return new WaitingChangeRow; },
            .update = [](WaitingChangeRow* row, const WaitingChange& change) { row->setChange(change); },
            .leave = {},
            .same = {},
        };
    };
    m_held = std::make_unique<KeyedRowList<WaitingChange, WaitingChangeRow>>(m_heldList, recipe(m_heldList));
    m_waiting =
        std::make_unique<KeyedRowList<WaitingChange, WaitingChangeRow>>(m_waitingList, recipe(m_waitingList));

    // The watches serve later changes; the direct call after them writes the first status line.
    container.watch(connectivityProvider, this, [this] { refreshStatus(); });
    container.watch(pendingSyncCountProvider, this, [this] { refreshStatus(); });
    refreshStatus();

    AppDatabase& db = container.read(databaseProvider).get();
    // The query runs again when the outbox table changes. It holds the database by reference, so
    // the database must outlive it. kListed limits the rows listed by name: with 53 waiting, 50
    // get rows and the rest show as "and 3 more changes".
    m_query = store::watch(db, {StoreTable::syncOutbox}, [&db] { return readWaitingChanges(db, kListed); });
    m_query->onResult(this, [this](const WaitingChanges& changes) { apply(changes); });
    connect(m_query.get(), &LiveQueryBase::failed, this,
            [this](const QString& message) { showFailure(message); });
    // Started last, so that the handlers for a result and for a failure are in place before either
    // can arrive.
    m_query->start();
}

// Defined here because the header only declares LiveQuery, and a unique_ptr can delete its object
// only where the type is complete.
SyncStatusPanel::~SyncStatusPanel() = default;

QWidget* SyncStatusPanel::buildHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(kPadding, kPadding - space::xs, kPadding, kPadding - space::xs);
    column->setSpacing(space::xxs);
    column->addWidget(label(QStringLiteral("Sync"), TypeRole::Strong, &AppTokens::popoverForeground,
                            QStringLiteral("syncStatusTitle")));
    m_status =
        label(QString(), TypeRole::Caption, &AppTokens::mutedForeground, QStringLiteral("syncStatusLine"));
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    return header;
}

QWidget* SyncStatusPanel::buildBody()
{
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("syncStatusBody"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(space::xl);

    m_heldSection =
        section(QStringLiteral("Kept on this device"), QStringLiteral("syncHeldBack"), m_heldList);
    m_sendAgain = appButton(QStringLiteral("Send again"), {.variant = ButtonVariant::Outlined,
                                                           .size = ButtonSize::Small,
                                                           .name = QStringLiteral("syncSendAgain")});
    m_sendAgain->setToolTip(QStringLiteral("Send the refused changes to the server again"));
    connect(m_sendAgain, &QPushButton::clicked, this, [this] { sendAgain(); });
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, space::xs, 0, 0);
    actions->addStretch(1);
    actions->addWidget(m_sendAgain);
    // section() always gives its box a QVBoxLayout, which the cast relies on. The button goes into
    // that outer column, below the rows and outside the list that the keyed rows manage.
    static_cast<QVBoxLayout*>(m_heldSection->layout())->addLayout(actions);
    column->addWidget(m_heldSection);

    m_waitingSection =
        section(QStringLiteral("Waiting to sync"), QStringLiteral("syncWaiting"), m_waitingList);
    m_more =
        label(QString(), TypeRole::Caption, &AppTokens::mutedForeground, QStringLiteral("syncWaitingMore"));
    static_cast<QVBoxLayout*>(m_waitingSection->layout())->addWidget(m_more);
    column->addWidget(m_waitingSection);

    m_empty = label(QStringLiteral("Everything is synced."), TypeRole::Detail, &AppTokens::mutedForeground,
                    QStringLiteral("syncStatusEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty);
    // The stretch takes up spare height, so the sections stay at the top when the panel is taller
    // than its rows.
    column->addStretch(1);
    // Nothing is shown until the first result, so the panel doesn't claim that everything is
    // synced before the outbox has been read.
    m_heldSection->hide();
    m_waitingSection->hide();
    m_empty->hide();
    return m_body;
}

void SyncStatusPanel::refreshStatus()
{
    const bool online = m_container.read(connectivityProvider).get();
    // The count has no latest value until it is first known and is then taken as 0. The wording is
    // the online pill's tooltip, with a full stop added here.
    const auto& count = m_container.read(pendingSyncCountProvider).state();
    m_status->setText(OnlinePill::tooltipFor(online, count.latest() ? *count.latest() : 0) +
                      QLatin1Char('.'));
}

void SyncStatusPanel::apply(const WaitingChanges& changes)
{
    m_held->apply(changes.heldBack);
    m_waiting->apply(changes.waiting);
    // Only a refusal brings up "Send again". A change held back for its size or its key keeps its
    // row but doesn't show the button.
    const bool anyRefused =
        std::any_of(changes.heldBack.begin(), changes.heldBack.end(), [](const auto& change) {
            return change.held && change.held->why == HeldBackWhy::refused;
        });
    // The button leaves with the last refused row: the focus stays in the panel.
    if (!anyRefused && m_sendAgain->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_sendAgain->setVisible(anyRefused);
    m_heldSection->setVisible(!changes.heldBack.empty());
    // The count line sits inside this section, so the section must also show when there are
    // further changes but no listed rows.
    m_waitingSection->setVisible(!changes.waiting.empty() || changes.moreWaiting > 0);
    m_more->setText(changes.moreWaiting == 1
                        ? QStringLiteral("and 1 more change")
                        : QStringLiteral("and %1 more changes").arg(changes.moreWaiting));
    m_more->setVisible(changes.moreWaiting > 0);
    // The same label carries the failure text, so its usual words are put back after a read that
    // succeeded.
    m_empty->setText(QStringLiteral("Everything is synced."));
    m_empty->setVisible(changes.empty());
    // Emitted last, so that a height measured in answer counts the new rows and what is now shown
    // or hidden.
    emit contentChanged();
}

void SyncStatusPanel::showFailure(const QString& message)
{
    // The rows are hidden, not removed: the next good result updates them and shows their sections
    // again. The error can be long, so the label wraps from here on.
    m_heldSection->hide();
    m_waitingSection->hide();
    m_empty->setText(QStringLiteral("What waits to sync could not be read: ") + message);
    m_empty->setWordWrap(true);
    m_empty->show();
    emit contentChanged();
}

void SyncStatusPanel::sendAgain()
{
    // The controller is read only if the container has it; otherwise the click does nothing. No
    // row is touched here: the list changes when the outbox does and the query delivers again.
    if (m_container.contains(syncControllerProvider))
        m_container.read(syncControllerProvider).get().sendHeldBackAgain();
}

int SyncStatusPanel::contentHeight() const
{
    const int inset = roundedOutlineInset(kRadius);
    const int width = kWidth - 2 * inset;
    // Wrapped texts make a layout's height depend on its width, and its plain size hint would then
    // be wrong. Layouts without such texts give their hint directly.
    const auto heightAt = [width](const QLayout* layout) {
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                           : layout->totalSizeHint().height();
    };
    // The header is found as item 0, so it must stay first in the constructor's column. With an
    // inset of 2, a header of 50 and a body of 200, the texts are measured at 376 wide and the
    // height is 4 + 50 + 1 + 200 = 255.
    return 2 * inset + heightAt(layout()->itemAt(0)->widget()->layout()) + 1 + heightAt(m_body->layout());
}

QList<WaitingChangeRow*> SyncStatusPanel::heldRows() const
{
    // The rows are read from the layout, so they come in display order; an item that is no
    // WaitingChangeRow is left out.
    QList<WaitingChangeRow*> rows;
    for (int i = 0; i < m_heldList->count(); ++i)
        if (auto* row = qobject_cast<WaitingChangeRow*>(m_heldList->itemAt(i)->widget()))
            rows << row;
    return rows;
}

QList<WaitingChangeRow*> SyncStatusPanel::waitingRows() const
{
    QList<WaitingChangeRow*> rows;
    for (int i = 0; i < m_waitingList->count(); ++i)
        if (auto* row = qobject_cast<WaitingChangeRow*>(m_waitingList->itemAt(i)->widget()))
            rows << row;
    return rows;
}

// Its texts take their fonts from the style sheet as it first shows: measured again then.
void SyncStatusPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued, so that the signal goes out after the show has been handled. With the panel as
    // context, the call is dropped if the panel is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { emit contentChanged(); }, Qt::QueuedConnection);
}

void SyncStatusPanel::paintEvent(QPaintEvent*)
{
    // The divider is found by its object name, so a new name in the constructor must be repeated
    // here.
    paintPopoverFrame(this, kRadius, findChildren<QWidget*>(QStringLiteral("syncStatusDivider")));
}

OverlayLayer* openSyncStatusPanel(StateContainer& container, QWidget* anchor)
{
    auto* panel = new SyncStatusPanel(container);
    // The placement callback can outlive both widgets. The guarded pointers turn null when one is
    // destroyed, and the callback then answers with an empty rectangle, as it does for a hidden
    // anchor.
    QPointer<QWidget> at(anchor);
    QPointer<SyncStatusPanel> guard(panel);
    const OverlayElevation elevation = appOverlayElevation(anchor);
    OverlayOptions options;
    options.scrim = Qt::transparent;
    options.radius = SyncStatusPanel::kRadius;
    options.elevation = elevation.elevation;
    options.shadowColor = elevation.shadowColor;
    options.owner = anchor;
    options.place = [at, guard](const QSize& window) {
        if (!at || !guard || !at->isVisible())
            return QRect();
        return panelRect(at, window, guard->contentHeight());
    };
    // The anchor must be under an overlay host, as the result is used at once. The panel was made
    // without a parent and is handed over here.
    OverlayLayer* layer = OverlayHost::of(anchor)->open(panel, options);
    // The panel follows what waits: its height with it.
    QObject::connect(panel, &SyncStatusPanel::contentChanged, layer, [layer] { layer->relayout(); });
    // The button counts as shown only if its section is too, so before the first result, or
    // without refused changes, the panel itself takes the focus.
    if (panel->sendAgainButton()->isVisibleTo(panel))
        panel->sendAgainButton()->setFocus(Qt::PopupFocusReason);
    else
        panel->setFocus(Qt::PopupFocusReason);
    return layer;
}

} // namespace rurevuru

#include "moc_sync_status_panel.cpp"
