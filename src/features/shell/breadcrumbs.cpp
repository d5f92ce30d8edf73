/*
 * Keeps a row of crumb buttons in step with the current location. A new location first settles
 * which state values are watched, then computes the trail from lookups that read those same
 * values; a change in a watched value runs that second half again. An unchanged trail stops there,
 * while a changed one is written into reused buttons and chevrons and then fitted to the width.
 * Resizing repeats only the fitting, which works from the buttons' natural widths and so doesn't
 * depend on earlier cuts.
 */
#include "features/shell/breadcrumbs.h"

#include "features/shell/quiet_scroll_area.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/catalog_providers.h"
#include "state/character_providers.h"
#include "state/combat_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/icon_view.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "ui/app_navigation.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>

namespace rurevuru {

namespace {

constexpr int kChevron = 12;
// Room on each side of the chevron, so one takes 12 + 2 * 6 = 24 pixels of the row.
constexpr int kChevronSpace = 6;

// The newest data the value has, or null while it has none. The pointer leads into the value's own
// state, so use it at once and don't keep it across a state change.
template <typename T> const T* latestOf(const AsyncValue<T>& value)
{
    const auto& latest = value.state().latest();
    return latest ? &*latest : nullptr;
}

} // namespace

Breadcrumbs::Breadcrumbs(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_scroll(new QuietScrollArea(this))
{
    setObjectName(QStringLiteral("breadcrumbs"));
    // The scroll area takes ownership in setWidget(). Holding the row inside it keeps the crumbs'
    // widths from becoming a minimum width of this widget.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // Packs the crumbs to the left. It must stay the last item of the row, since refresh() finds
    // its insertion point by counting back from it.
    m_row->addStretch(1);
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QList<CrumbButton*> Breadcrumbs::crumbButtons() const
{
    return m_buttons;
}

// The watches are settled before refresh() so that the values it reads are already held, and a
// later change to one of them leads back to refresh().
void Breadcrumbs::setLocation(const Location& location, bool compact)
{
    m_location = location;
    m_compact = compact;
    watchNeeds();
    refresh();
}

void Breadcrumbs::watchNeeds()
{
    const BreadcrumbNeeds needs = breadcrumbNeeds(m_location);
    // The flag lets the first call through even when the path needs nothing, which would equal the
    // default needs.
    if (m_watching && needs == m_needs)
        return;
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    // A value needed both before and after the move thus always has a holder; releasing the old
    // handles first could leave it with none in between. They go when this local leaves scope.
    std::vector<WatchHandle> previous = std::move(m_watches); // dropped after the new holds
    m_watches.clear();
    m_needs = needs;
    m_watching = true;
    // Connects before takeHandle() moves the hold out of the watch. The connection and the handle
    // are stored apart, and both are replaced together on the next change of needs.
    const auto follow = [this](auto watch) {
        m_connections.push_back(connect(watch.get(), &StateValue::changed, this, [this] { refresh(); }));
        m_watches.push_back(watch.takeHandle());
    };
    if (needs.campaign)
        follow(m_container.watch(campaignProvider(*needs.campaign)));
    if (needs.npcs)
        follow(m_container.watch(npcsProvider));
    if (needs.sessions)
        follow(m_container.watch(sessionsProvider));
    if (needs.character)
        follow(m_container.watch(characterProvider(*needs.character)));
    if (needs.entry)
        follow(m_container.watch(catalogEntryProvider(*needs.entry)));
    // All three feed combatCampaign: the list, the campaign names and the page's pick can each
    // change the crumb on their own.
    if (needs.combat) {
        follow(m_container.watch(encountersProvider));
        follow(m_container.watch(campaignsProvider));
        follow(m_container.watch(combatShownEncounterProvider));
    }
}

BreadcrumbLookups Breadcrumbs::lookups() const
{
    // The lambdas capture the container itself through this reference, not the local name, so they
    // stay valid after this function returns.
    StateContainer& c = m_container;
    BreadcrumbLookups lookups;
    lookups.campaignName = [&c](const QString& uuid) -> std::optional<QString> {
        const auto* campaign = latestOf(c.read(campaignProvider(uuid)));
        // Two levels of absence: a null pointer means no data yet, an empty value inside it means
        // no such record. Both answer none.
        return campaign && *campaign ? std::optional<QString>((*campaign)->name) : std::nullopt;
    };
    lookups.npcName = [&c](const QString& uuid) -> std::optional<QString> {
        if (const auto* npcs = latestOf(c.read(npcsProvider)))
            for (const Npc& npc : *npcs)
                if (npc.uuid == uuid)
                    return npc.name;
        return std::nullopt;
    };
    lookups.sessionTitle = [&c](const QString& uuid) -> std::optional<QString> {
        if (const auto* sessions = latestOf(c.read(sessionsProvider)))
            for (const CalendarSession& session : *sessions)
                if (session.uuid == uuid)
                    return session.title;
        return std::nullopt;
    };
    lookups.characterName = [&c](const QString& uuid) -> std::optional<QString> {
        const auto* character = latestOf(c.read(characterProvider(uuid)));
        return character && *character ? std::optional<QString>((*character)->name) : std::nullopt;
    };
    lookups.entryName = [&c](const QString& uuid) -> std::optional<QString> {
        const auto* entry = latestOf(c.read(catalogEntryProvider(uuid)));
        return entry && *entry ? std::optional<QString>((*entry)->name) : std::nullopt;
    };
    lookups.combatCampaign = [&c]() -> std::optional<std::pair<QString, QString>> {
        const auto* encounters = latestOf(c.read(encountersProvider));
        if (!encounters || encounters->empty())
            return std::nullopt;
        // The page's own pick when it has drawn one, else what it shows first: the first active.
        const std::optional<QString>& picked = c.read(combatShownEncounterProvider).get();
        const Encounter* shown = nullptr;
        for (const Encounter& encounter : *encounters) {
            // With A inactive and B active, no pick shows B and a pick of A shows A. A pick that
            // is no longer in the list matches nothing and falls to the front encounter, not to
            // the active one.
            if (picked ? encounter.uuid == *picked : encounter.isActive) {
                shown = &encounter;
                break;
            }
        }
        if (!shown)
            shown = &encounters->front();
        const QString uuid = shown->campaignUuid.value_or(QString());
        const auto* campaigns = latestOf(c.read(campaignsProvider));
        if (uuid.isEmpty() || !campaigns)
            return std::nullopt;
        for (const Campaign& campaign : *campaigns)
            if (campaign.uuid == uuid)
                return std::pair(campaign.uuid, campaign.name);
        return std::nullopt;
    };
    return lookups;
}

void Breadcrumbs::refresh()
{
    // Computed in full each time, then compared, so a watched list may change often at little cost
    // to the row.
    QList<Crumb> trail = breadcrumbTrail(m_location, lookups(), m_compact);
    // Most changes of page or of a watched list leave the trail as it was: then nothing of
    // the row is touched, laid out or painted again.
    if (m_shown && trail == m_trail)
        return;
    m_shown = true;
    m_trail = std::move(trail);
    // Crumbs are reused in place; only the count changes the row.
    while (m_buttons.size() < m_trail.size()) {
        auto* chevron = new IconView(IconId(IconName::chevronRight), kChevron, &AppTokens::mutedForeground);
        chevron->setFixedSize(kChevron + 2 * kChevronSpace, kChevron);
        auto* button = new CrumbButton;
        // The crumb is read at click time, not captured, because the same button shows other
        // crumbs later.
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            if (!button->isLast())
                goTo(this, button->crumb().path);
        });
        // With only the stretch the count is 1, so the pair goes to 0 and 1; the next pair finds a
        // count of 3 and goes to 2 and 3.
        const int at = m_row->count() - 1; // before the stretch
        m_row->insertWidget(at, chevron, 0, Qt::AlignVCenter);
        m_row->insertWidget(at + 1, button, 0, Qt::AlignVCenter);
        m_chevrons << chevron;
        m_buttons << button;
    }
    // Buttons beyond the trail's length are hidden and kept for a longer trail.
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const bool shown = i < m_trail.size();
        m_chevrons[i]->setVisible(shown && i > 0);
        m_buttons[i]->setVisible(shown);
        if (shown)
            m_buttons[i]->setCrumb(m_trail[i], i == m_trail.size() - 1);
    }
    updateGeometry();
    // Called directly because a new trail at an unchanged width brings no resize event.
    fit();
}

void Breadcrumbs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

QSize Breadcrumbs::sizeHint() const
{
    // What the trail would take whole: it depends on the trail alone, never on how the last
    // fit cut it, so the bar gives the trail the same room however it was drawn before.
    int width = 0;
    // Both bounds matter, as the trail may be longer or shorter than the list of buttons. Chevrons
    // have a fixed size, so their width holds even while hidden.
    for (qsizetype i = 0; i < m_buttons.size() && i < m_trail.size(); ++i)
        width += (i > 0 ? m_chevrons[i]->width() : 0) + m_buttons[i]->sizeHint().width();
    const int height =
        m_buttons.isEmpty() ? QWidget::sizeHint().height() : m_buttons.first()->sizeHint().height();
    return {width, height};
}

QSize Breadcrumbs::minimumSizeHint() const
{
    // A width of zero lets the bar squeeze the trail as far as it must; fit() then does the
    // cutting.
    return {0, sizeHint().height()};
}

void Breadcrumbs::fit()
{
    // The last crumb, where the user is, keeps its whole label while the room allows; the
    // crumbs before it give up their room first, from the first on, each down to a few
    // letters and an ellipsis (the whole label as tooltip). Only when they cannot give more is
    // the last one cut; when even that leaves no room, the first crumbs go. The result depends
    // on the width and the trail alone, so a page's trail keeps one form.
    const qsizetype count = std::min(m_buttons.size(), m_trail.size());
    if (count <= 0)
        return;
    const QFontMetrics metrics(AppTheme::textFont(TextRole::BodySmall));
    const int shortest = metrics.horizontalAdvance(QChar(0x2026)) + 3 * metrics.averageCharWidth();
    QList<int> natural;
    QList<int> least;
    QList<int> chevron;
    for (qsizetype i = 0; i < count; ++i) {
        natural << m_buttons[i]->sizeHint().width();
        // A label already narrower than the short form has nothing to give.
        least << std::min(natural[i], shortest);
        chevron << (i > 0 ? m_chevrons[i]->width() : 0);
    }
    const qsizetype last = count - 1;
    QList<int> given = natural;
    QList<bool> shown(count, true);
    int needed = 0;
    for (qsizetype i = 0; i < count; ++i)
        needed += chevron[i] + natural[i];
    // Widths 100, 80 and 120 with two 24 pixel chevrons need 348. In a width of 250 the excess is
    // 98: with a short form of 30 the first crumb gives 70, the second 28, and the last stays
    // whole.
    int excess = needed - width();
    for (qsizetype i = 0; i < last && excess > 0; ++i) {
        const int give = std::min(excess, natural[i] - least[i]);
        given[i] -= give;
        excess -= give;
    }
    if (excess > 0) {
        const int give = std::min(excess, std::max(0, natural[last] - shortest));
        given[last] -= give;
        excess -= give;
    }
    // Continuing with a width of 100, the excess of 248 is still 38 after all three are cut to 30.
    // Hiding the first crumb frees 30 + 24 = 54, which is enough, so the second stays.
    for (qsizetype i = 0; i < last && excess > 0; ++i) {
        // The first crumb shown loses its chevron along with the hidden crumb before it.
        shown[i] = false;
        excess -= given[i] + chevron[i + 1];
    }
    // Reached only once every earlier crumb is hidden; the last may then shrink below the short
    // form, down to nothing.
    if (excess > 0)
        given[last] = std::max(0, given[last] - excess);
    bool first = true;
    for (qsizetype i = 0; i < count; ++i) {
        CrumbButton* button = m_buttons[i];
        m_chevrons[i]->setVisible(shown[i] && !first);
        button->setVisible(shown[i]);
        // The cap is what makes the layout honour the cut. Hidden buttons get theirs lifted.
        button->setMaximumWidth(shown[i] ? given[i] : QWIDGETSIZE_MAX);
        button->setToolTip(shown[i] && given[i] < natural[i] ? button->crumb().label : QString());
        first = first && !shown[i];
    }
}

CrumbButton::CrumbButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void CrumbButton::setCrumb(const Crumb& crumb, bool last)
{
    // The null text marks a button that was never filled, so its first crumb is set even if it
    // equals the default one.
    if (crumb == m_crumb && last == m_last && !text().isNull())
        return;
    m_crumb = crumb;
    m_last = last;
    setObjectName(QStringLiteral("crumb:") + crumb.label);
    setText(crumb.label);
    setCursor(last ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The label and the weight both affect the width, so becoming or ceasing to be the last crumb
    // also needs a new layout.
    updateGeometry();
    update();
}

// Shared by measuring and painting, so the reserved width matches the drawn weight.
QFont CrumbButton::crumbFont() const
{
    QFont font = AppTheme::textFont(TextRole::BodySmall);
    font.setWeight(m_last ? QFont::DemiBold : QFont::Medium);
    return font;
}

QSize CrumbButton::sizeHint() const
{
    const QFontMetricsF metrics(crumbFont());
    // Rounded up with a pixel to spare, so that rounding doesn't elide a label given its full
    // width: 57.3 becomes 59.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 1, int(std::ceil(metrics.height())) + 4};
}

void CrumbButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(crumbFont());
    QColor color = m_last ? tokens.foreground : tokens.mutedForeground;
    if (!m_last && (underMouse() || isDown()))
        color = tokens.foreground;
    painter.setPen(color);
    // Elides to the width the layout gave, which is how the cap set in fit() becomes visible.
    const QString shown = QFontMetrics(painter.font()).elidedText(text(), Qt::ElideRight, width());
    drawTextKept(painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace rurevuru

#include "moc_breadcrumbs.cpp"
