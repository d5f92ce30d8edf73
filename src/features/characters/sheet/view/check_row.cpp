/*
 * A row that acts as one button but does not keep its own truth: a click only emits the signals of
 * QAbstractButton, and the mark and bonus change when the owner calls setState. The child labels
 * carry the content and let the mouse through, so hover and press belong to the row as a whole.
 * Painting adds just the background and the focus ring behind them.
 */
#include "features/characters/sheet/view/check_row.h"

#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace rurevuru {
namespace {

const QString kProficientMark = QStringLiteral("\u25CF");
const QString kNotProficientMark = QStringLiteral("\u25CB");

// Returns the label it was given so that the constructor can wrap each new label inside its
// initializer list.
TextLabel* passive(TextLabel* label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QFont checkMarkFont()
{
    QFont font = roleFont(TypeRole::Caption);
    font.setFamilies({kInterFamily, QStringLiteral("Segoe UI Symbol"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans Symbols2")});
    return font;
}

void shapeCheckMarks()
{
    // The width is discarded; asking for it is what makes Qt shape the text and look up the
    // fallback faces.
    QFontMetricsF(checkMarkFont()).horizontalAdvance(kProficientMark + kNotProficientMark);
}

CheckRow::CheckRow(const QString& label, const QString& ability, QWidget* parent)
    : QAbstractButton(parent), m_mark(passive(new TextLabel(kNotProficientMark, TextRole::LabelSmall, this))),
      m_bonus(passive(new TextLabel(QString(), TextRole::BodyMedium, this))),
      m_label(passive(new TextLabel(label, TextRole::BodyMedium, this)))
{
    setCursor(Qt::PointingHandCursor);
    // The button's own text is never set, so assistive tools need the name from here.
    setAccessibleName(label);
    m_mark->setTextFont(checkMarkFont());
    m_mark->setLineHeight(1.5);
    m_mark->setOverflowVisible(true);
    m_bonus->setTextFont(roleFont(TypeRole::Strong));
    m_bonus->setTabularFigures(true);
    // A fixed width with equal-width digits keeps the labels of stacked rows aligned, whether the
    // bonus reads "+2" or "+11".
    m_bonus->setFixedWidth(36);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::sm, space::sm, space::sm, space::sm);
    row->setSpacing(0);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    row->addSpacing(space::mdLg);
    row->addWidget(m_bonus, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    // For a row without an ability no label is made, so abilityText() returns null there.
    if (!ability.isEmpty()) {
        m_ability = passive(new TextLabel(ability, TextRole::LabelSmall, this));
        m_ability->setTextFont(roleFont(TypeRole::CaptionStrong));
        m_ability->setColorToken(&AppTokens::mutedForeground);
        row->addSpacing(space::md);
        row->addWidget(m_ability, 0, Qt::AlignVCenter);
    }
}

void CheckRow::setState(bool proficient, const QString& bonus)
{
    m_proficient = proficient;
    m_mark->setText(proficient ? kProficientMark : kNotProficientMark);
    m_mark->setColorToken(proficient ? &AppTokens::primary : &AppTokens::mutedForeground);
    m_bonus->setText(bonus);
}

QSize CheckRow::sizeHint() const
{
    return layout()->sizeHint();
}

void CheckRow::paintEvent(QPaintEvent*)
{
    // isDown also covers a press with the space bar, when the pointer may be elsewhere.
    const bool active = m_hovered || isDown();
    const bool focusRing = showsKeyboardFocus(this);
    // At rest nothing is painted and whatever lies behind the row shows through.
    if (!active && !focusRing)
        return;
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One call serves both effects, with transparent standing for the one that is off: a hovered
    // row without keyboard focus gets the accent fill and a transparent ring.
    paintRoundedBox(painter, QRectF(rect()), 6, active ? t.accent : Qt::transparent,
                    focusRing ? t.ring : Qt::transparent);
}

void CheckRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // Changing the flag does not repaint by itself; paintEvent reads it on the next pass.
    update();
    QAbstractButton::enterEvent(event);
}

void CheckRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_check_row.cpp"
