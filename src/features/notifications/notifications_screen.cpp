/*
 * Shows the inbox as one scrolling page and keeps it in step with two followed values, the
 * notification list and the unread count. A change in either asks for a render, which picks one of
 * spinner, empty text and list. Taps and deletes arrive from the row delegate as ids, are looked
 * up in the latest list and become database writes. These handlers change no widget themselves:
 * the page changes when the followed values do. The widgets must exist before the first render,
 * which uses them unchecked.
 */
#include "features/notifications/notifications_screen.h"

#include "data/store/social.h"
#include "features/notifications/notification_list_delegate.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "ui/list_row_view.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_spinner.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"

#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The model's test for whether a row is unchanged. It covers the text, read state and date that
// the rows draw, so a new field shown in a row belongs here too.
bool sameNotification(const AppNotification& a, const AppNotification& b)
{
    return a.id == b.id && a.remoteId == b.remoteId && a.type == b.type && a.title == b.title &&
           a.body == b.body && a.isRead == b.isRead && a.createdAt == b.createdAt;
}

} // namespace

NotificationsScreen::NotificationsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_model({.key = [](const AppNotification& n) { return QString::number(n.id); },
               .same = sameNotification,
               .data = [](const AppNotification& n, int role) -> QVariant {
                   return role == Qt::DisplayRole ? QVariant(NotificationListDelegate::titleOf(n))
                                                  : QVariant();
               }})
{
    setObjectName(QStringLiteral("NotificationsScreen"));
    // Made, styled, shown and painted in the turn of the click, the page took most of a turn's
    // share: it is made out of sight in that turn and shown in a later one.
    openInSteps();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The body is built before the values are followed, because render works on the widgets made
    // there.
    layout->addWidget(buildBody(this));
    // The constructor's parameter hides the container() accessor, hence this->.
    StateContainer& state = this->container();
    m_notifications.follow(state, notificationsProvider, this, [this] { requestRender(); });
    m_unread.follow(state, notificationsUnreadProvider, this, [this] { requestRender(); });
    // The first render is done at once, without waiting for a change in either value.
    renderNow();
}

NotificationsScreen::~NotificationsScreen() = default;

// No time zone is converted here, so callers pass local time, as the row delegate does. A time of
// 14:07 reads 2:07 PM.
QString NotificationsScreen::fmt(const QDateTime& local)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(local, QStringLiteral("MMM d, yyyy \u00B7 h:mm AP"));
}

QString NotificationsScreen::inboxDescription(int unread)
{
    // A count of 3 gives "3 unread" and the sync note; zero, or a negative count, gives the
    // general text.
    return unread > 0 ? QString::number(unread) + QStringLiteral(" unread \u00B7 synced with your account")
                      : QStringLiteral("In-app alerts from the table.");
}

QWidget* NotificationsScreen::buildBody(QWidget* parent)
{
    // Made top down, each part inside its final parent: a part moved in after it was made is
    // styled again at every level it moves.
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("notificationsScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    scroll->setWidget(content); // while it is empty
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);

    m_markAll = appButton(QStringLiteral("Mark all read"),
                          {.icon = IconId("check-check"), .name = QStringLiteral("notificationsMarkAll")});
    // Hidden explicitly, so showing the page does not bring it up: it waits until render has seen
    // an unread notification.
    m_markAll->hide();
    connect(m_markAll, &QPushButton::clicked, this, [this] {
        // The database is read from the container at the time of the click, and runWrite is given
        // the snack bar as the way to report a failed write.
        runWrite(this, WriteFailure::snackBar(),
                 [this] { store::markAllNotificationsRead(container().read(databaseProvider).get()); });
    });
    auto* header =
        new PageHeader(QStringLiteral("Campaign invites, sheet shares, upcoming sessions, Stars & Wishes, "
                                      "and private safety messages."),
                       m_markAll, content);
    header->setObjectName(QStringLiteral("notificationsHeader"));
    column->addWidget(header);
    column->addSpacing(space::xxl);

    // The card joins the page while its body is still empty; the body's parts are made in it.
    auto* body = new QWidget;
    // The text for zero unread stands in until render sets the real count.
    m_card = new SectionCard(QStringLiteral("Inbox"), inboxDescription(0), body, nullptr, content);
    m_card->setObjectName(QStringLiteral("notificationsCard"));
    column->addWidget(m_card);
    column->addStretch(1);

    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    // Of the three parts of the body, the spinner is the one not hidden here. If render returns
    // early because a value is not followed yet, the page shows it as loading.
    m_spinnerBox = new QWidget(body);
    auto* spinnerRow = new QHBoxLayout(m_spinnerBox);
    spinnerRow->setContentsMargins(space::xxxl, space::xxxl, space::xxxl, space::xxxl);
    auto* spinner = new AppSpinner(20, m_spinnerBox);
    spinner->setObjectName(QStringLiteral("notificationsSpinner"));
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    bodyColumn->addWidget(m_spinnerBox);
    m_empty = new AdminEmpty(
        IconId("bell-off"), QString(),
        QStringLiteral("No notifications yet. Invites, shares, scheduled sessions, and Stars & "
                       "Wishes will appear here after sync."),
        nullptr, body);
    m_empty->setObjectName(QStringLiteral("notificationsEmpty"));
    m_empty->hide();
    bodyColumn->addWidget(m_empty);
    // The entries are painted: an inbox of thousands makes no widget per notification. The
    // list is as tall as its rows, so the page scrolls as one.
    m_list = new ListRowView(body);
    m_list->setObjectName(QStringLiteral("notificationsList"));
    // Delegate and list are given the same model. The delegate looks items up by the row number of
    // the view's index, so giving the list another model would draw and delete the wrong
    // notifications.
    m_delegate = new NotificationListDelegate(m_model);
    m_list->setRowDelegate(m_delegate);
    m_list->setModel(&m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With its own scroll bar off, the list has to grow to its contents, or rows past its height
    // could not be reached by the page's scroll bar.
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("inCard", true);
    m_list->hide();
    bodyColumn->addWidget(m_list);
    connect(m_delegate, &NotificationListDelegate::tapped, this, &NotificationsScreen::markRead);
    connect(m_delegate, &NotificationListDelegate::deleteClicked, this, &NotificationsScreen::remove);
    return scroll;
}

void NotificationsScreen::markRead(std::int64_t id)
{
    // The id comes from a painted row, and the notification may have left the list since then; the
    // tap then does nothing.
    const AppNotification* shown = latest(id);
    if (!shown)
        return;
    // Copied, because the pointer leads into the followed list, which the write may cause to be
    // replaced. The lambda below borrows this local by reference, so runWrite has to run it before
    // it returns.
    const AppNotification notification = *shown;
    runWrite(this, WriteFailure::snackBar(),
             [&] { store::markNotificationRead(container().read(databaseProvider).get(), notification); });
}

void NotificationsScreen::remove(std::int64_t id)
{
    const AppNotification* shown = latest(id);
    if (!shown)
        return;
    // Copied for the same reason as in markRead. The row itself is not taken out here: it goes
    // when a list without it reaches render.
    const AppNotification notification = *shown;
    runWrite(this, WriteFailure::snackBar(),
             [&] { store::deleteNotification(container().read(databaseProvider).get(), notification); });
}

// Searches the followed list from the start and returns a pointer into it, or null when no list
// has arrived or the id is not there. The pointer is good only until the list changes, so callers
// copy what they need.
const AppNotification* NotificationsScreen::latest(std::int64_t id) const
{
    if (!m_notifications || !m_notifications->state().latest())
        return nullptr;
    for (const AppNotification& notification : *m_notifications->state().latest()) {
        if (notification.id == id)
            return &notification;
    }
    return nullptr;
}

void NotificationsScreen::render()
{
    if (!m_notifications || !m_unread)
        return;
    // The count has its own provider and is not taken from the list, so button and description are
    // right even while the list is still loading.
    const int unread = m_unread->get();
    m_markAll->setVisible(unread >= 1);
    m_card->setDescription(inboxDescription(unread));
    const auto& state = m_notifications->state();
    // Only the first load shows the spinner; a failed list reads as an empty inbox.
    const bool waiting = state.isLoading() && !state.latest();
    m_spinnerBox->setVisible(waiting);
    // The model is left untouched while waiting. A reload with an earlier list at hand does not
    // come here and keeps its rows on screen.
    if (waiting) {
        m_empty->hide();
        m_list->hide();
        return;
    }
    // A lasting empty list, so that the reference below can bind to either side without copying
    // the inbox. An error selects it even when an earlier list is still held.
    static const std::vector<AppNotification> none;
    const std::vector<AppNotification>& notifications =
        state.hasError() || !state.latest() ? none : *state.latest();
    // The rows are updated first, so the list already has its new contents when it is shown.
    m_model.apply(notifications);
    m_list->setVisible(!notifications.empty());
    m_empty->setVisible(notifications.empty());
}

} // namespace rurevuru

#include "moc_notifications_screen.cpp"
