/*
 * Stacks a caption, a value line and a body inside a painted box. The value line starts hidden,
 * and setValue shows or hides it together with the gap above it. That gap is reached as item 1 of
 * the column, so nothing may be inserted before it.
 */
#include "features/characters/sheet/play/play_block.h"

#include "theme/box_shadow_painter.h"
#include "theme/kept_box.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QBoxLayout>
#include <QPainter>

namespace rurevuru {

PlayBlock::PlayBlock(const QString& title, QWidget* child, QWidget* parent)
    : QWidget(parent), m_value(new TextLabel(QString(), TextRole::TitleLarge, this)),
      m_column(new QVBoxLayout(this))
{
    auto* caption = new TextLabel(title, TextRole::LabelSmall, this);
    caption->setTextFont(roleFont(TypeRole::Overline));
    caption->setColorToken(&AppTokens::mutedForeground);
    caption->setUpperCase(true);
    m_value->setTextFont(roleFont(TypeRole::Figure));
    m_value->setWordWrap(true);
    m_value->hide();
    m_column->setContentsMargins(space::lgXl, space::lgXl, space::lgXl, space::lgXl);
    m_column->setSpacing(0);
    m_column->addWidget(caption);
    m_column->addSpacing(space::sm);
    m_column->addWidget(m_value);
    m_column->addSpacing(space::mdLg);
    m_column->addWidget(child);
    // The gap above the value goes with it.
    m_column->itemAt(1)->spacerItem()->changeSize(0, 0);
}

void PlayBlock::setValue(const QString& value)
{
    m_value->setText(value);
    // Compares with isHidden() because isVisible() is also false while a parent isn't shown. If
    // the line is already in the right state, only its text changes.
    if (m_value->isHidden() == value.isEmpty())
        return;
    m_value->setVisible(!value.isEmpty());
    m_column->itemAt(1)->spacerItem()->changeSize(0, value.isEmpty() ? 0 : 6);
    // A spacer resized after it was added takes effect only once the layout is invalidated.
    m_column->invalidate();
}

void PlayBlock::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.drawPixmap(0, 0, keptBox(this, 8, t.background, t.border));
}

} // namespace rurevuru

#include "moc_play_block.cpp"
