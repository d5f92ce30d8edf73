/*
 * Shows the catalog hub as a fixed row of slots, each holding first an empty room of the right
 * height and later its card. The constructor records how to make each card and what shape it will
 * have; makeRooms() fills the columns with rooms, and update() stores the links and counts. The
 * first paint after an update starts makeNext(), which makes one card a turn through makeCard().
 * finish() makes the rest in one go when focus enters the hub or a caller asks for cards. Slots
 * are addressed by position, so their order in the constructor and the indices in update() must
 * agree.
 */
#include "features/reference/catalog_hub.h"

#include "features/reference/hub_columns.h"
#include "ui/app_navigation.h"
#include "widgets/tab_chain.h"

#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Positions in m_slots, in the order the constructor pushes them. With three groups: favourites 0,
// homebrew 1, homebrew groups 2 to 4, the edition card 5, built-in groups 6 to 8.
constexpr qsizetype kFavorites = 0;
constexpr qsizetype kHomebrew = 1;
constexpr qsizetype kFirstHomebrewGroup = 2;

QString entriesText(int count)
{
    // Every count line reads "entries", one included.
    return QString::number(count) + QStringLiteral(" entries");
}

// The room a card still to come takes in its column: as tall as the card at the column's
// width, painting nothing.
class CardRoom : public QWidget
{
public:
    // 65536 pixels, wide enough that a subtitle does not wrap.
    static constexpr int kOneLineWidth = 1 << 16;

    CardRoom(std::function<int(int)> height, QWidget* parent) : QWidget(parent), m_height(std::move(height))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // The card's shape changed.
    void reshape()
    {
        // The kept heights belong to the old shape, so they go before the layout is told to ask
        // again.
        m_heights.clear();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    // A layout pass asks every room at a few widths, again at every pass.
    int heightForWidth(int width) const override
    {
        const auto kept = m_heights.constFind(width);
        if (kept != m_heights.cend())
            return *kept;
        // Resizing brings ever new widths; the ninth one empties the store instead of letting it
        // grow.
        if (m_heights.size() >= 8)
            m_heights.clear();
        return *m_heights.insert(width, m_height(width));
    }
    // As a card's own hints give them: its subtitle on one line.
    QSize sizeHint() const override { return {240, heightForWidth(kOneLineWidth)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(kOneLineWidth)}; }

private:
    std::function<int(int)> m_height;
    // Height by width, filled from the const heightForWidth(), hence mutable.
    mutable QHash<int, int> m_heights;
};

// The control Tab reaches last before `widget` in its window's chain.
QWidget* tabStopBefore(QWidget* widget)
{
    // The focus chain is a ring, so the walk ends when it is back at the widget. Controls inside
    // the widget are passed over, as are those that hand their focus to a proxy; null means that
    // no other control takes Tab.
    for (QWidget* before = widget->previousInFocusChain(); before != nullptr && before != widget;
         before = before->previousInFocusChain()) {
        if ((before->focusPolicy() & Qt::TabFocus) && !before->focusProxy() && !widget->isAncestorOf(before))
            return before;
    }
    return nullptr;
}

QString groupSubtitle(const CatalogGroup& group, bool homebrew)
{
    // Homebrew groups carry a plain label; the others count their resources, "1 catalog" or "3
    // catalogs".
    if (homebrew)
        return QStringLiteral("Homebrew");
    const qsizetype resources = qsizetype(group.resources.size());
    return QString::number(resources) +
           (resources == 1 ? QStringLiteral(" catalog") : QStringLiteral(" catalogs"));
}

qsizetype groupCount()
{
    return qsizetype(catalogGroups().size());
}

} // namespace

// Makes no card and no room yet, just the slots. Each slot's shape must describe the card its make
// function builds, with the same subtitle, footer and number of links, because the room's height
// is worked out from the shape alone.
CatalogHub::CatalogHub(std::function<void()> addHomebrew, QWidget* parent)
    : QWidget(parent), m_addHomebrew(std::move(addHomebrew)), m_columns(new HubColumns)
{
    setObjectName(QStringLiteral("catalogHub"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_columns);

    Slot favorites;
    favorites.shape = {QStringLiteral("Recently starred catalog entries"), {{QStringLiteral("View all")}}, 0};
    // Hidden until update() finds a starred entry; its link count starts at 0 for the same reason.
    favorites.shown = false;
    favorites.make = [this] {
        auto* card = new HubCard(IconId("star"), QStringLiteral("Favorites"),
                                 QStringLiteral("Recently starred catalog entries"), m_columns);
        card->setObjectName(QStringLiteral("hubFavoritesCard"));
        auto* all = ghostLink(QStringLiteral("View all"), QStringLiteral("hubFavoritesViewAll"));
        connect(all, &QPushButton::clicked, this,
                [this] { go(QStringLiteral("/reference?filter=favorites")); });
        card->addFooterAction(all);
        return card;
    };
    m_slots.push_back(std::move(favorites));

    Slot homebrew;
    homebrew.shape = {QStringLiteral("Custom and third-party catalog lists"),
                      {{QStringLiteral("View all")}, {QStringLiteral("Add"), true}},
                      1};
    homebrew.make = [this] {
        auto* card = new HubCard(IconId("flask-conical"), QStringLiteral("Homebrew"),
                                 QStringLiteral("Custom and third-party catalog lists"), m_columns);
        card->setObjectName(QStringLiteral("hubHomebrewCard"));
        auto* all = ghostLink(QStringLiteral("View all"), QStringLiteral("hubHomebrewViewAll"));
        connect(all, &QPushButton::clicked, this,
                [this] { go(QStringLiteral("/reference?filter=homebrew")); });
        auto* add = outlineLink(QStringLiteral("hubHomebrewAdd"));
        connect(add, &QPushButton::clicked, this, [this] {
            // The callback may be empty, and calling an empty std::function throws.
            if (m_addHomebrew)
                m_addHomebrew();
        });
        card->addFooterAction(all);
        card->addFooterAction(add);
        return card;
    };
    m_slots.push_back(std::move(homebrew));

    // The slots keep references to these groups for when their cards are made, so the groups must
    // outlive the hub.
    for (const CatalogGroup& group : catalogGroups())
        m_slots.push_back(groupSlot(group, true));

    Slot edition;
    edition.shape = {
        QStringLiteral("Official catalog lists used by character sheets"), {{QStringLiteral("View all")}}, 0};
    edition.make = [this] {
        auto* card =
            new HubCard(IconId("book-open"), QStringLiteral("5th Edition"),
                        QStringLiteral("Official catalog lists used by character sheets"), m_columns);
        card->setObjectName(QStringLiteral("hubEditionCard"));
        auto* all = ghostLink(QStringLiteral("View all"), QStringLiteral("hubEditionViewAll"));
        connect(all, &QPushButton::clicked, this, [this] { go(QStringLiteral("/reference?filter=srd")); });
        card->addFooterAction(all);
        return card;
    };
    m_slots.push_back(std::move(edition));

    for (const CatalogGroup& group : catalogGroups())
        m_slots.push_back(groupSlot(group, false));

    // The rooms come in the next turn, or as the hub shows, whichever is first: shown in its
    // page's stack, the hub is styled and laid out at once, and the page's turn is long enough.
    QTimer::singleShot(0, this, &CatalogHub::makeRooms);
}

void CatalogHub::makeRooms()
{
    // Reached from the timer, from the show event and from makeCard(); the first to come does the
    // work.
    if (m_roomsMade)
        return;
    m_roomsMade = true;
    QList<QWidget*> rooms;
    for (qsizetype i = 0; i < qsizetype(m_slots.size()); ++i) {
        // Made in the columns: a widget moved into a window after it is made is styled again.
        auto* room = new CardRoom(
            [this, i](int width) { return HubCard::heightFor(m_slots[size_t(i)].shape, width); }, m_columns);
        if (!m_slots[size_t(i)].shown)
            room->hide();
        m_slots[size_t(i)].room = room;
        rooms.append(room);
    }
    m_columns->setCards(rooms);
}

CatalogHub::Slot CatalogHub::groupSlot(const CatalogGroup& group, bool homebrew)
{
    Slot slot;
    slot.shape.subtitle = groupSubtitle(group, homebrew);
    // Homebrew groups have no footer, in step with groupCard(), which adds "View group" to the
    // others alone.
    if (!homebrew)
        slot.shape.footer = {{QStringLiteral("View group")}};
    slot.shape.links = int(group.resources.size());
    slot.make = [this, &group, homebrew] { return groupCard(group, homebrew); };
    return slot;
}

HubCard* CatalogHub::groupCard(const CatalogGroup& group, bool homebrew)
{
    auto* card = new HubCard(IconId(group.icon), group.title, groupSubtitle(group, homebrew), m_columns);
    card->setObjectName((homebrew ? QStringLiteral("hubHomebrewGroup_") : QStringLiteral("hubSrdGroup_")) +
                        group.key);
    if (!homebrew) {
        auto* view = ghostLink(QStringLiteral("View group"), QStringLiteral("hubViewGroup_") + group.key);
        const QString key = group.key;
        connect(view, &QPushButton::clicked, this,
                [this, key] { go(QStringLiteral("/reference?filter=srd&group=") + key); });
        card->addFooterAction(view);
    }
    return card;
}

// What stands in the slot now: the card once made, its room before that, and null while the rooms
// are not made either.
QWidget* CatalogHub::shownAt(qsizetype slot) const
{
    const Slot& at = m_slots[size_t(slot)];
    return at.card ? static_cast<QWidget*>(at.card.data()) : at.room;
}

void CatalogHub::setLinks(qsizetype slot, const QList<HubLinkEntry>& links)
{
    Slot& at = m_slots[size_t(slot)];
    // Kept even when there is no card yet; makeCard() hands them over when it comes.
    at.links = links;
    if (at.card)
        at.card->setLinks(links);
}

// Takes a new delivery: works out the links of every slot, shows or hides the favourites, and lets
// the cards start coming. It may run before the rooms exist, between two cards or after the last.
void CatalogHub::update(const std::vector<CatalogEntry>& entries, const QSet<QString>& favorites,
                        const CatalogTypeCounts& counts)
{
    QList<HubLinkEntry> starred;
    int homebrewCount = 0;
    for (const CatalogEntry& entry : entries) {
        if (entry.isHomebrew)
            ++homebrewCount;
        // Stops collecting at kFavoriteLinks, in the order of the entries: with 12 starred, the
        // first 8 are linked. The loop still goes on, as the homebrew count needs every entry.
        if (starred.size() < kFavoriteLinks && favorites.contains(entry.uuid)) {
            const QString to = QStringLiteral("/reference?filter=favorites&kind=") + entry.kind;
            starred.append({IconId("star"), entry.name, entry.kind, true, [this, to] { go(to); },
                            QStringLiteral("hubFavorite_") + entry.uuid});
        }
    }
    Slot& favored = m_slots[size_t(kFavorites)];
    // Read before it is overwritten, to tell below whether the card came or went.
    const bool hadFavorites = favored.shown;
    favored.shown = !starred.isEmpty();
    // The room's height depends on the number of links, so a change from 2 to 3 has it measured
    // again, while new names alone do not. Once the card has replaced it, the room is null.
    if (favored.shape.links != starred.size()) {
        favored.shape.links = int(starred.size());
        if (favored.room != nullptr)
            static_cast<CardRoom*>(favored.room)->reshape();
    }
    setLinks(kFavorites, starred);
    // Null when the first update comes before the rooms; makeRooms() then hides the room itself
    // from the slot's shown flag.
    if (QWidget* shown = shownAt(kFavorites))
        shown->setVisible(favored.shown);
    // The cards are dealt again when the favourites card comes or goes.
    if (m_roomsMade && hadFavorites != favored.shown) {
        QList<QWidget*> cards;
        for (qsizetype i = 0; i < qsizetype(m_slots.size()); ++i)
            cards.append(shownAt(i));
        m_columns->setCards(cards);
    }

    setLinks(kHomebrew, {{IconId("flask-conical"), QStringLiteral("All homebrew"), entriesText(homebrewCount),
                          false, [this] { go(QStringLiteral("/reference?filter=homebrew")); },
                          QStringLiteral("hubAllHomebrew")}});
    const auto& groups = catalogGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        QList<HubLinkEntry> homebrewLinks;
        QList<HubLinkEntry> srdLinks;
        for (const CatalogResource& resource : groups[g].resources) {
            const QString hb = resourceHref(QStringLiteral("homebrew"), resource);
            const QString srd = resourceHref(QStringLiteral("srd"), resource);
            homebrewLinks.append({IconId(resource.icon), resource.title,
                                  entriesText(counts.value(QStringLiteral("hb:") + resource.key, 0)), false,
                                  [this, hb] { go(hb); }, QStringLiteral("hubHomebrewLink_") + resource.key});
            srdLinks.append({IconId(resource.icon), resource.title,
                             entriesText(counts.value(QStringLiteral("srd:") + resource.key, 0)), false,
                             [this, srd] { go(srd); }, QStringLiteral("hubSrdLink_") + resource.key});
        }
        setLinks(kFirstHomebrewGroup + qsizetype(g), homebrewLinks);
        // The 1 steps over the edition card. With three groups, the first built-in group is at 2 +
        // 3 + 1 + 0 = 6.
        setLinks(kFirstHomebrewGroup + groupCount() + 1 + qsizetype(g), srdLinks);
    }
    m_updated = true;
    // The cards start coming with the hub's next paint, which a hub already shown needs asked for.
    if (!m_started)
        QWidget::update();
}

// Drives the making of rooms and cards from the hub's own show and paint events; each event still
// goes on to QWidget.
bool CatalogHub::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        makeRooms();
    // The cards come once the hub has painted with their rooms.
    if (event->type() == QEvent::Paint && m_updated && !m_started && !complete()) {
        m_started = true;
        // Posted rather than called, since a card made here would change the widgets in the middle
        // of a paint.
        QTimer::singleShot(0, this, &CatalogHub::makeNext);
        // Tab must not run into cards that are still missing, so focus landing on anything inside
        // the hub makes them all.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && isAncestorOf(now))
                finish();
        });
    }
    return QWidget::event(event);
}

void CatalogHub::makeNext()
{
    // finish() may have made the rest since this turn was posted.
    if (complete())
        return;
    HubCard* card = makeCard();
    // A card on screen paints before the next comes: cards painted in one turn are painted as
    // one rectangle around them, and the cards already there inside it with them.
    if (card->isVisible() && !card->visibleRegion().isEmpty()) {
        m_painting = card;
        card->installEventFilter(this);
    } else {
        // A card that is hidden or scrolled out of sight gets no paint to wait for; waiting would
        // stop the run there.
        QTimer::singleShot(0, this, &CatalogHub::makeNext);
    }
}

bool CatalogHub::eventFilter(QObject* watched, QEvent* event)
{
    // The awaited card is painting: the filter comes off so that later paints post nothing, and
    // the next card is left to a coming turn. The event is passed on, so the card still paints.
    if (watched == m_painting && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        m_painting = nullptr;
        QTimer::singleShot(0, this, &CatalogHub::makeNext);
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the next card and puts it in its room's place. Callers check complete() first, as m_made
// is used as an index and moved on without a test.
HubCard* CatalogHub::makeCard()
{
    // finish() can come before the hub is shown, and there must be a room to replace.
    makeRooms();
    Slot& slot = m_slots[size_t(m_made++)];
    // Made in the columns, hidden until it takes its room; its controls come together at the
    // end of the window's Tab order, to be put in their place.
    HubCard* card = slot.make();
    card->setLinks(slot.links);
    slot.card = card;
    m_columns->replaceCard(slot.room, card);
    // From here shownAt() and update() deal with the card.
    slot.room = nullptr;
    // The first card is chained after the control that precedes the hub, each later one after the
    // last control of the cards before it. A card without controls gives null and leaves the mark
    // where it was.
    if (m_lastFocusable == nullptr)
        m_lastFocusable = tabStopBefore(this);
    if (QWidget* last = chainTabStops(m_lastFocusable, card))
        m_lastFocusable = last;
    // With all cards made, focus no longer needs watching.
    if (complete())
        disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    return card;
}

// Makes the remaining cards within this call, without waiting for paints. A turn already posted
// finds the hub complete and does nothing.
void CatalogHub::finish()
{
    while (!complete())
        makeCard();
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// In slot order, the favourites card included even while it is hidden.
QList<HubCard*> CatalogHub::cards()
{
    finish();
    QList<HubCard*> out;
    for (const Slot& slot : m_slots)
        out.append(slot.card);
    return out;
}

HubCard* CatalogHub::favoritesCard()
{
    finish();
    return m_slots[size_t(kFavorites)].card;
}

HubCard* CatalogHub::homebrewCard()
{
    finish();
    return m_slots[size_t(kHomebrew)].card;
}

void CatalogHub::go(const QString& location) const
{
    goTo(this, location);
}

} // namespace rurevuru

#include "moc_catalog_hub.cpp"
