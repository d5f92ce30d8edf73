/*
 * Builds the contacts page and keeps it in step with contactsProvider. New provider data, filter
 * text and the favourites switch lead to requestRender(); render() then chooses between spinner
 * and list, and renderContacts() filters the contacts into the model and shows the table or one
 * empty state. The table and the empty states are created on first need, so their pointers can be
 * null until then. Starring, removing and adding go through runWrite() to the store and leave the
 * shown list alone; it changes when the provider's list does.
 */
#include "features/contacts/contacts_screen.h"

#include "data/store/futures.h"
#include "data/store/social.h"
#include "data/sync/sync_controller.h"
#include "features/contacts/add_contact_dialog.h"
#include "features/contacts/contact_list_delegate.h"
#include "features/contacts/contacts_filter.h"
#include "features/contacts/favorite_star.h"
#include "state/session_providers.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "ui/list_row_view.h"
#include "ui/list_table_header.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/app_confirm.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/tab_chain.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Given to m_model as its test for an unchanged contact. It covers the fields the row is painted
// from, so a field newly drawn by the delegate belongs here as well.
bool sameContact(const Contact& a, const Contact& b)
{
    return a.uuid == b.uuid && a.username == b.username && a.isFavorite == b.isFavorite &&
           a.isSaved == b.isSaved && a.dataJson == b.dataJson;
}

// The card's tool row draws the 1-pixel line under itself.
class ContactsToolRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), tokensFor(this).border);
    }
};

AdminEmpty* emptyState(IconId icon, const QString& title, const QString& message, QPushButton* action,
                       const QString& name)
{
    // The holder with a stretch on both sides keeps the button at its own width in the centre.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(action);
    row->addStretch(1);
    auto* empty = new AdminEmpty(icon, title, message, holder);
    empty->setObjectName(name);
    return empty;
}

} // namespace

ContactsScreen::ContactsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_model({.key = [](const Contact& contact) { return contact.uuid; },
               .same = sameContact,
               .data = [](const Contact& contact, int role) -> QVariant {
                   // The display role is all the model has to answer, because the delegate takes
                   // the whole Contact from the model and not from roles.
                   return role == Qt::DisplayRole ? QVariant(contact.username) : QVariant();
               }})
{
    setObjectName(QStringLiteral("ContactsScreen"));
    // Made, styled and laid out in one turn, the page takes more than a frame.
    openInSteps();
    // Built from the page down, each part inside its place before it is filled: a part put
    // together apart and then moved in is styled again widget by widget at every level it
    // moves, which cost the visit's turn more than making it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("contactsScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    // The widgets have to exist before the provider is followed and the first render runs, since
    // render() uses the spinner box, the filter field and the switch without testing them for
    // null.
    buildBody(scroll);
    m_contacts.follow(this->container(), contactsProvider, this, [this] { requestRender(); });
    renderNow();
}

ContactsScreen::~ContactsScreen() = default;

void ContactsScreen::buildBody(QScrollArea* scroll)
{
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* addButton = appButton(QStringLiteral("Add contact"), {.variant = ButtonVariant::Filled,
                                                                .icon = IconId("user-plus"),
                                                                .name = QStringLiteral("addContactButton")});
    connect(addButton, &QPushButton::clicked, this, &ContactsScreen::add);
    auto* header = new PageHeader(
        QStringLiteral("Players from your campaigns and sheet shares. Star someone to keep them on top."),
        addButton);
    header->setObjectName(QStringLiteral("contactsHeader"));

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(space::xxl);
    column->addWidget(buildCard());
    // Takes up the spare height, so a short card stays at the top of the page.
    column->addStretch(1);
}

QWidget* ContactsScreen::buildCard()
{
    auto* tools = new ContactsToolRow;
    auto* toolRow = new QHBoxLayout(tools);
    // One pixel more at the bottom leaves room for the line that ContactsToolRow paints there.
    toolRow->setContentsMargins(space::lg, space::lg, space::lg, space::lg + 1);
    toolRow->setSpacing(space::lg);
    AppTextFieldOptions filterOptions;
    filterOptions.hint = QStringLiteral("Filter by username\u2026");
    m_filter = new AppTextField(filterOptions);
    m_filter->setObjectName(QStringLiteral("contactsFilter"));
    connect(m_filter, &AppTextField::textChanged, this, [this] { requestRender(); });
    toolRow->addWidget(m_filter, 1);
    // Starts with a count of 0; renderContacts() rewrites the label once the number of favourites
    // differs from m_favorites.
    m_switch = appButton(ContactsFilter::switchLabel(0),
                         {.size = ButtonSize::Small, .name = QStringLiteral("contactsFavoritesSwitch")});
    connect(m_switch, &QPushButton::clicked, this, [this] { setFavoritesOnly(!m_favoritesOnly); });
    // The switch's icon is a pixmap in a fixed colour, so a theme change has to draw it anew. With
    // m_switch as the context, the connection ends with the button.
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, m_switch, [this] { paintSwitch(); });
    paintSwitch();
    toolRow->addWidget(m_switch);

    m_spinnerBox = new QWidget;
    auto* spinnerRow = new QHBoxLayout(m_spinnerBox);
    spinnerRow->setContentsMargins(space::huge, space::huge, space::huge, space::huge);
    m_spinner = new AppSpinner;
    m_spinner->setObjectName(QStringLiteral("contactsSpinner"));
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);

    m_cardBody = new QWidget;
    m_cardColumn = new QVBoxLayout(m_cardBody);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(0);
    m_cardColumn->addWidget(tools);
    // Hidden explicitly, so that it does not appear with the card; render() shows it while the
    // first load runs.
    m_spinnerBox->hide();
    m_cardColumn->addWidget(m_spinnerBox);
    // The table is made when the page first lists a contact, and each empty state when it
    // first shows: a visit shows one of them, and the table alone took a good part of the
    // turn that makes the page.
    auto* card = new AppCard(m_cardBody, QMargins());
    card->setObjectName(QStringLiteral("contactsCard"));
    return card;
}

void ContactsScreen::makeTable()
{
    // renderContacts() calls this for each non-empty list, and only the first call builds
    // anything.
    if (m_table != nullptr)
        return;
    m_table = new QWidget(m_cardBody);
    m_table->setObjectName(QStringLiteral("contactsTable"));
    // Stays hidden while it is put together; renderContacts() makes it visible right after.
    m_table->hide();
    // Below the spinner, above the empty states.
    m_cardColumn->insertWidget(m_cardColumn->indexOf(m_spinnerBox) + 1, m_table);
    auto* tableColumn = new QVBoxLayout(m_table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    tableColumn->addWidget(
        new ListTableHeader({QStringLiteral("#"), QStringLiteral("Player"), QStringLiteral("Connection"),
                             QStringLiteral("Actions")},
                            [](int width) {
                                // The titles take their positions from the function the rows use,
                                // so a change to the column arithmetic moves both.
                                const ContactListDelegate::Columns c = ContactListDelegate::columns(width);
                                return QList<int>{c.number, c.player, c.connection, c.actions};
                            },
                            m_table));
    // The rows are painted: a list of thousands makes no widget per contact. The list is as
    // tall as its rows, so the page scrolls as one.
    m_list = new ListRowView(m_table);
    m_list->setObjectName(QStringLiteral("contactsList"));
    // The delegate keeps a reference to m_model and finds a contact by its row number, so the view
    // must be given this same model.
    m_delegate = new ContactListDelegate(m_model);
    m_list->setRowDelegate(m_delegate);
    m_list->setModel(&m_model);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setProperty("inCard", true);
    tableColumn->addWidget(m_list);
    connect(m_delegate, &ContactListDelegate::starClicked, this, [this](const QString& uuid) {
        // Looked up in the provider's current list, not in the painted row. A contact that has
        // gone since yields null and the click does nothing.
        const Contact* shown = latest(uuid);
        if (!shown)
            return;
        // Copied, because the pointer leads into the provider's list and the write may cause that
        // list to be replaced.
        const Contact contact = *shown;
        runWrite(this, WriteFailure::snackBar(), [&] {
            store::toggleContactFavorite(this->container().read(databaseProvider).get(), contact);
        });
    });
    connect(m_delegate, &ContactListDelegate::removeClicked, this, [this](const QString& uuid) {
        if (const Contact* shown = latest(uuid))
            confirmRemove(*shown);
    });
    // Tab reaches the list after the card's tools, and the empty states' buttons after it.
    QWidget* last = chainTabStops(m_switch, m_table);
    // Empty states made before the table, as on a visit that began without contacts, are chained
    // again so that Tab reaches them after the list. emptyStateFor() handles the opposite order.
    for (AdminEmpty* empty : {m_noContacts, m_noFavorites, m_noMatch}) {
        if (empty != nullptr)
            last = chainTabStops(last, empty);
    }
}

AdminEmpty* ContactsScreen::emptyStateFor(ContactsFilter::Empty reason)
{
    // Made when first shown: most visits show the table and none of them.
    if (m_noContacts == nullptr) {
        // All three are made together, so the null test on m_noContacts answers for the other two.
        buildEmptyStates();
        // After the list for Tab (or the card's tools, before it is made), where they stood
        // had they come with the page.
        QWidget* last = m_list != nullptr ? static_cast<QWidget*>(m_list) : m_switch;
        for (AdminEmpty* empty : {m_noContacts, m_noFavorites, m_noMatch}) {
            // Hidden before it joins the column, so that the three do not show at once;
            // renderContacts() then reveals the chosen one.
            empty->hide();
            m_cardColumn->addWidget(empty);
            last = chainTabStops(last, empty);
        }
    }
    switch (reason) {
    case ContactsFilter::Empty::noContacts:
        return m_noContacts;
    case ContactsFilter::Empty::noFavorites:
        return m_noFavorites;
    case ContactsFilter::Empty::noMatch:
        return m_noMatch;
    }
    // Reached only by a value outside the three enumerators.
    return m_noContacts;
}

void ContactsScreen::hideEmptyStates()
{
    // Tolerates null, as this also runs before any empty state has been made.
    for (AdminEmpty* empty : {m_noContacts, m_noFavorites, m_noMatch}) {
        if (empty != nullptr)
            empty->hide();
    }
}

void ContactsScreen::buildEmptyStates()
{
    auto* addAgain = appButton(QStringLiteral("Add contact"), {.variant = ButtonVariant::Filled,
                                                               .icon = IconId("user-plus"),
                                                               .name = QStringLiteral("contactsEmptyAdd")});
    connect(addAgain, &QPushButton::clicked, this, &ContactsScreen::add);
    m_noContacts =
        emptyState(IconId("users"), QStringLiteral("No contacts yet"),
                   QStringLiteral("People in your campaigns and sheet shares show up here. You can also "
                                  "add a player by username."),
                   addAgain, QStringLiteral("contactsNoContacts"));
    auto* showAll =
        appButton(QStringLiteral("Show all contacts"), {.name = QStringLiteral("contactsShowAll")});
    connect(showAll, &QPushButton::clicked, this, [this] { setFavoritesOnly(false); });
    m_noFavorites = emptyState(IconId("star"), QStringLiteral("No favorite players yet"),
                               QStringLiteral("Star a player on this list to pin them at the top."), showAll,
                               QStringLiteral("contactsNoFavorites"));
    auto* clearFilter =
        appButton(QStringLiteral("Clear filter"), {.name = QStringLiteral("contactsClearFilter")});
    connect(clearFilter, &QPushButton::clicked, this, [this] {
        // The render is requested here as well, so it does not depend on setText() reporting the
        // change.
        m_filter->setText(QString());
        requestRender();
    });
    // The message starts out empty, because it quotes the field's text and is filled in by
    // renderContacts().
    m_noMatch = emptyState(IconId("search-x"), QStringLiteral("No matching players"), QString(), clearFilter,
                           QStringLiteral("contactsNoMatch"));
}

// Searches the provider's whole list, so a contact is found even while the filter hides it. Null
// means there is no subscription, no list has loaded or the uuid is not in it. The pointer leads
// into that list and should be copied before anything can change it.
const Contact* ContactsScreen::latest(const QString& uuid) const
{
    if (!m_contacts || !m_contacts->state().latest())
        return nullptr;
    for (const Contact& contact : *m_contacts->state().latest()) {
        if (contact.uuid == uuid)
            return &contact;
    }
    return nullptr;
}

AdminEmpty* ContactsScreen::shownEmptyState() const
{
    for (AdminEmpty* empty : {m_noContacts, m_noFavorites, m_noMatch}) {
        // isHidden() tells what was set on the widget itself, so the answer holds even while the
        // page around it is not on screen.
        if (empty != nullptr && !empty->isHidden())
            return empty;
    }
    return nullptr;
}

void ContactsScreen::setFavoritesOnly(bool on)
{
    if (m_favoritesOnly == on)
        return;
    m_favoritesOnly = on;
    // The button changes at once, while the list follows with the requested render.
    paintSwitch();
    requestRender();
}

void ContactsScreen::paintSwitch()
{
    const ButtonVariant variant = m_favoritesOnly ? ButtonVariant::Filled : ButtonVariant::Outlined;
    setButtonVariant(m_switch, variant);
    const AppTokens& tokens = tokensFor(m_switch);
    // On the filled button the star takes the colour meant for text on the primary tone; on the
    // outlined one it takes the favourite tone.
    const QColor color = m_favoritesOnly ? tokens.primaryForeground : favoriteTone(m_switch);
    const int size = Icons::kDefaultSize;
    m_switch->setIcon(QIcon(FavoriteStar::buttonPixmap(size, m_favoritesOnly, color, 2.0)));
    m_switch->setIconSize(Icons::buttonIconSize(size));
}

void ContactsScreen::render()
{
    // Without a subscription there is no state to read, so the page is left as it is.
    if (!m_contacts)
        return;
    const auto& state = m_contacts->state();
    // Only the first load shows the spinner; a failed list reads as no contacts.
    const bool waiting = state.isLoading() && !state.latest();
    // Static, so that the reference below has an empty list to bind to that outlives the call.
    static const std::vector<Contact> none;
    // An error wins over a list loaded earlier, so a failed reload shows an empty state and not
    // the old rows.
    const std::vector<Contact>& contacts = state.hasError() || !state.latest() ? none : *state.latest();
    m_spinnerBox->setVisible(waiting);
    if (waiting) {
        if (m_table != nullptr)
            m_table->hide();
        hideEmptyStates();
        // The model is not touched while waiting; it keeps what the last renderContacts() gave it.
        return;
    }
    renderContacts(contacts);
}

void ContactsScreen::renderContacts(const std::vector<Contact>& contacts)
{
    int favorites = 0;
    // Counted before filtering, so typing in the field does not change the number on the switch.
    for (const Contact& contact : contacts)
        favorites += contact.isFavorite ? 1 : 0;
    if (favorites != m_favorites) {
        m_favorites = favorites;
        m_switch->setText(ContactsFilter::switchLabel(favorites));
    }

    const ContactsFilter filter = ContactsFilter::of(m_filter->text(), m_favoritesOnly);
    // Contacts are taken over in the order the provider gives them; nothing is sorted here.
    std::vector<Contact> listed;
    listed.reserve(contacts.size());
    for (const Contact& contact : contacts) {
        if (filter.keeps(contact))
            listed.push_back(contact);
    }
    // Applied even when nothing is left, so the model holds no old rows behind the hidden table.
    // It also comes before makeTable(), so a new view finds its rows in place.
    m_model.apply(listed);
    const bool empty = listed.empty();
    if (!empty)
        makeTable();
    // The table is null until a contact has been listed for the first time.
    if (m_table != nullptr)
        m_table->setVisible(!empty);
    if (!empty) {
        hideEmptyStates();
        return;
    }
    // With five contacts, no favourites and the switch on, a blank field gives noFavorites; once
    // "bob" is typed the reason is noMatch, whatever the switch says.
    const ContactsFilter::Empty reason = filter.emptyState();
    // Must run before m_noMatch is used and before the loop below, neither of which tests for
    // null: this call creates the three widgets.
    AdminEmpty* shown = emptyStateFor(reason);
    // Written on each such render, because the text can change from "bo" to "bob" while the same
    // empty state stays up. The field's own text is quoted, not the filter's lower-cased copy.
    if (reason == ContactsFilter::Empty::noMatch)
        m_noMatch->messageLabel()->setText(ContactsFilter::noMatchMessage(m_filter->text()));
    // Shows the chosen state and hides the other two in one pass, so a change of reason leaves no
    // earlier one standing.
    for (AdminEmpty* state : {m_noContacts, m_noFavorites, m_noMatch})
        state->setVisible(state == shown);
}

void ContactsScreen::confirmRemove(const Contact& contact)
{
    // The answer may come after the page has been destroyed, so the callback holds a QPointer and
    // tests it. It also keeps its own copy of the contact, because the reference passed in leads
    // into the provider's list.
    QPointer<ContactsScreen> self(this);
    showAppActionConfirm(
        this, QStringLiteral("Remove contact"),
        QStringLiteral("Remove ") + contact.username + QStringLiteral(" from saved contacts?"),
        QStringLiteral("Remove"), [self, contact](bool confirmed) {
            if (!confirmed || !self)
                return;
            // The lambda captures by reference, so it has to run within this call.
            runWrite(self, WriteFailure::snackBar(),
                     [&] { store::removeContact(self->container().read(databaseProvider).get(), contact); });
        });
}

void ContactsScreen::add()
{
    // The page can go away while the dialog is open or the flush is under way; both callbacks test
    // this pointer before they use it.
    QPointer<ContactsScreen> self(this);
    AddContactDialog::open(this, [self](std::optional<QString> value) {
        // A cancelled dialog brings no value and becomes an empty string here, so cancelling and
        // blank text leave by the same return.
        const QString identity = value.value_or(QString()).trimmed();
        if (identity.isEmpty() || !self)
            return;
        StateContainer& state = self->container();
        // If the write fails there is nothing in the outbox, so neither the flush nor the "queued"
        // message follows.
        if (!runWrite(self, WriteFailure::snackBar(),
                      [&] { store::queueAddContact(state.read(databaseProvider).get(), identity); }))
            return;
        // Shared by the two ways out below. It tests the page again, since the flush may settle
        // long after this callback has returned.
        const auto queued = [self] {
            if (self)
                showSnackBar(self, QStringLiteral("Contact queued \u2014 syncing with server\u2026"));
        };
        // The flush reports its own failures to the log; the request waits in the outbox
        // for the next one either way, so the page says the same whatever came of it.
        QFuture<void> flushed;
        // flush() may throw before it returns a future. The request is already stored by then, so
        // the message is shown here and the function ends without waiting.
        try {
            flushed = state.read(syncControllerProvider).get().flush();
        } catch (...) {
            queued();
            return;
        }
        // The message waits for the flush to settle and ignores its outcome, so the future passed
        // in is not examined.
        futures::onSettled(flushed, self.data(), [queued](const QFuture<void>&) { queued(); });
    });
}

} // namespace rurevuru

#include "moc_contacts_screen.cpp"
