/*
 * Lists ended encounters as rows of a link button and a pin button. EncounterLinks::apply() first
 * lets the keyed list match its rows to the encounters, then writes texts and pin states into them
 * by position. Clicks travel the other way: a row's buttons are connected when it is made, and the
 * list passes them on as opened or pinToggled with the encounter's uuid. Nothing here changes a
 * pin itself; a new state shows with the next apply().
 */
#include "features/combat/encounter_links.h"

#include "data/store/pin_type.h"
#include "features/combat/combat_derived.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/painted_button.h"
#include "widgets/pin_toggle_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

constexpr int kRowPadding = space::xs;

QString detailOf(const Encounter& encounter, std::int64_t count)
{
    return QStringList{QStringLiteral("Ended"), QStringLiteral("Round ") + QString::number(encounter.round),
                       combatantCountText(count), endedFmt(encounter.updatedAt)}
        .join(QStringLiteral(" · "));
}

} // namespace

EncounterLinkButton::EncounterLinkButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab but not focused by a click.
    setFocusPolicy(Qt::TabFocus);
    m_name = new TextLabel;
    applyRole(m_name, TypeRole::Strong);
    m_name->setColorToken(&AppTokens::primary);
    m_name->setWordWrap(true);
    m_name->setMaxLines(2);
    m_name->setToolTipWhenCut(true);
    m_detail = new TextLabel;
    applyRole(m_detail, TypeRole::Caption);
    m_detail->setColorToken(&AppTokens::mutedForeground);
    m_detail->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::sm, kRowPadding, space::sm, kRowPadding);
    column->setSpacing(space::xxs);
    column->addWidget(m_name);
    column->addWidget(m_detail);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Both labels wrap, so the height depends on the width; a parent layout asks heightForWidth()
    // only if the policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void EncounterLinkButton::setTexts(const QString& name, const QString& detail)
{
    m_name->setText(name);
    m_detail->setText(detail);
    // The name is painted by a child label and the button's own text stays empty, so assistive
    // tools need it set here.
    setAccessibleName(name);
    // A longer name may wrap onto a second line, so the parent layout has to measure the button
    // again.
    updateGeometry();
}

QSize EncounterLinkButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize EncounterLinkButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int EncounterLinkButton::heightForWidth(int width) const
{
    // The layout knows the margins and both labels: the narrower the width, the more lines the
    // texts may take.
    return layout()->heightForWidth(width);
}

void EncounterLinkButton::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted and only the labels show; the background comes with hover or
    // press, the ring with keyboard focus, and the two can show together.
    const bool focusRing = showsKeyboardFocus(this);
    if (!m_hovered && !isDown() && !focusRing)
        return;
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(focusRing ? QPen(tokens.ring, 1.5) : Qt::NoPen);
    painter.setBrush(m_hovered || isDown() ? tokens.accent : Qt::transparent);
    // The ring's 1.5 wide stroke reaches 0.75 beyond its path, so an inset of 1 keeps it inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

void EncounterLinkButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void EncounterLinkButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The pin stands beside the link, not inside it, so a click on the pin does not open the encounter
// as well. The uuid in the object names tells the rows' widgets apart.
EncounterLinkRow::EncounterLinkRow(const QString& uuid, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("encounterLink-") + uuid);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::md);
    m_link = new EncounterLinkButton;
    m_link->setObjectName(QStringLiteral("openEncounter-") + uuid);
    m_pin = new PinToggleButton(false);
    m_pin->setObjectName(QStringLiteral("pinEncounter-") + uuid);
    line->addWidget(m_link, 1);
    line->addWidget(m_pin, 0, Qt::AlignVCenter);
}

EncounterLinks::EncounterLinks(QWidget* parent)
    : QWidget(parent),
      m_rows(new QVBoxLayout(this), {.key = [](const Encounter& e) { return e.uuid; },
                                     .make =
                                         [this](const Encounter& encounter, int) {
                                             auto* row = new EncounterLinkRow(encounter.uuid);
                                             // Copied for the handlers, since the encounter is
                                             // only a reference that may be gone by the time of a
                                             // click. The uuid stays right for the row because it
                                             // is also the row's key.
                                             const QString uuid = encounter.uuid;
                                             connect(row->link(), &QAbstractButton::clicked, this,
                                                     [this, uuid] { emit opened(uuid); });
                                             connect(row->pin(), &QAbstractButton::clicked, this,
                                                     [this, uuid] { emit pinToggled(uuid); });
                                             return row;
                                         },
                                     .update = {},
                                     .leave = {},
                                     .same = [](const Encounter&, const Encounter&) { return true; }})
{
    // The layout was made with this widget as parent in the initializer of m_rows, so it is
    // already installed here and known to be a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

EncounterLinks::~EncounterLinks() = default;

void EncounterLinks::apply(const std::vector<Encounter>& encounters,
                           const std::map<QString, std::int64_t>& counts, const std::vector<EntityPin>& pins)
{
    // Copies at most kMaxRows from the front: 12 encounters give 8 rows, 5 give 5, none gives an
    // empty list. The loop below indexes this copy, not the full list.
    const std::vector<Encounter> first(
        encounters.begin(), encounters.begin() + std::min<std::size_t>(encounters.size(), kMaxRows));
    m_rows.apply(first);
    // Collected once so that each row needs just a lookup. Pins of other types are left out, as
    // their ids do not name encounters.
    QSet<QString> pinned;
    for (const EntityPin& pin : pins) {
        if (normalizePinType(pin.entityType) == QLatin1String("encounter"))
            pinned.insert(pin.entityId);
    }
    // The rows stand in the order of the list handed over, one per encounter.
    for (int i = 0; i < m_rows.size(); ++i) {
        const Encounter& encounter = first[std::size_t(i)];
        EncounterLinkRow* row = m_rows.row(i);
        const auto count = counts.find(encounter.uuid);
        // An encounter missing from the counts is shown with 0 combatants. Texts and pins are
        // written on each call, because the list was given no update step and takes all items as
        // the same.
        row->link()->setTexts(encounter.name, detailOf(encounter, count == counts.end() ? 0 : count->second));
        row->pin()->setPinned(pinned.contains(encounter.uuid));
    }
}

} // namespace rurevuru

#include "moc_encounter_links.cpp"
