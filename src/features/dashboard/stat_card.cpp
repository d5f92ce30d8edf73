/*
 * Builds a clickable card from a column of labels and paints its background by hand. The
 * constructor fixes fonts, gaps and colours once; afterwards only the value and caption texts
 * change, both starting out empty. Painting picks the fill and border from the button's current
 * state, while the child labels draw themselves on top.
 */
#include "features/dashboard/stat_card.h"

#include "features/dashboard/card_picture.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {
constexpr qreal kRadius = 14;
} // namespace

StatCard::StatCard(const QString& label, IconId icon, bool compact, QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint the card when the pointer enters or leaves, which the underMouse test in
    // paintEvent relies on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    // The gaps between the rows differ, so they are added one by one with addSpacing.
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(space::md);
    m_label = new TextLabel(label, TextRole::LabelSmall, this);
    m_label->setTextFont(roleFont(TypeRole::CaptionStrong));
    m_label->setLineHeight(1.3);
    m_label->setColorToken(&AppTokens::mutedForeground);
    m_label->setUpperCase(true);
    top->addWidget(m_label, 1, Qt::AlignVCenter);
    top->addWidget(new IconView(icon, 16, &AppTokens::mutedForeground, this), 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(space::lg);

    m_value = new TextLabel(QString(), TextRole::TitleMedium, this);
    m_value->setTextFont(roleFont(compact ? TypeRole::Heading : TypeRole::FigureLarge));
    m_value->setLineHeight(1.2);
    m_value->setToolTipWhenCut(true);
    column->addWidget(m_value);
    column->addSpacing(space::md);

    m_caption = new TextLabel(QString(), TextRole::LabelSmall, this);
    m_caption->setTextFont(roleFont(TypeRole::Caption));
    m_caption->setLineHeight(1.4);
    m_caption->setColorToken(&AppTokens::mutedForeground);
    m_caption->setToolTipWhenCut(true);
    column->addWidget(m_caption);
    // Takes up spare height at the bottom, so the texts stay at the top when a grid row is taller
    // than this card.
    column->addStretch(1);
}

void StatCard::setValue(const QString& value)
{
    m_value->setText(value);
}

void StatCard::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

QSize StatCard::sizeHint() const
{
    return QSize(240, layout()->sizeHint().height());
}

QSize StatCard::minimumSizeHint() const
{
    // A minimum width of zero lets a narrow column shrink the card, while the height still covers
    // the layout.
    return QSize(0, layout()->minimumSize().height());
}

void StatCard::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    QColor fill = t.card;
    // Pressed is tested first because a card held down with the mouse is under the pointer too.
    if (isDown())
        fill = lerpColor(t.card, t.muted, 0.8);
    else if (underMouse())
        fill = lerpColor(t.card, t.muted, 0.5);
    const QColor border = showsKeyboardFocus(this) ? t.ring : t.border;
    // The key spells out both colours in hex, so each pair of fill and border gets its own name.
    paintCardPicture(painter, size(), kRadius,
                     QStringLiteral("stat:%1:%2").arg(fill.rgba(), 0, 16).arg(border.rgba(), 0, 16),
                     [&](QPainter& p, const QSizeF& box) {
                         paintRoundedBox(p, QRectF(QPointF(0, 0), box), kRadius, fill, border);
                     });
}

} // namespace rurevuru

#include "moc_stat_card.cpp"
