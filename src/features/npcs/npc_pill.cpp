/*
 * Shows a muted label beside a stronger value, with a thin rounded border painted round the pair.
 * The value label itself holds the current text, so setValue and value both go through it and
 * there is no second copy to keep in step.
 */
#include "features/npcs/npc_pill.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QHBoxLayout>
#include <QPainter>

namespace rurevuru {

namespace {

constexpr qreal kRadius = 8;

} // namespace

NpcPill::NpcPill(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(new TextLabel), m_value(new TextLabel)
{
    m_label->setTextFont(roleFont(TypeRole::DetailStrong));
    m_label->setColorToken(&AppTokens::mutedForeground);
    m_label->setText(label);
    m_value->setTextFont(roleFont(TypeRole::Strong));
    m_value->setColorToken(&AppTokens::foreground);
    m_value->setText(value);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::mdLg, space::sm, space::mdLg, space::sm);
    row->setSpacing(space::xs);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NpcPill::setValue(const QString& value)
{
    // An unchanged text stops here, so a page that refills the pill with the same number asks for
    // no new layout.
    if (value == m_value->text())
        return;
    m_value->setText(value);
    // The Fixed policy holds the pill at its size hint, so the layout around it has to hear that a
    // longer or shorter value may have changed that hint.
    updateGeometry();
}

QString NpcPill::value() const
{
    return m_value->text();
}

void NpcPill::paintEvent(QPaintEvent*)
{
    // The tokens are looked up at each paint, so the border takes the colour in force at that
    // time.
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), kRadius, Qt::transparent, t.border);
}

} // namespace rurevuru

#include "moc_npc_pill.cpp"
