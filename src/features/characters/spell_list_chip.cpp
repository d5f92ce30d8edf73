/*
 * Shows a label and a small delete button in a rounded box of fixed height, and passes the
 * button's click on as deleteRequested(); the chip does not remove itself, so whoever connects to
 * the signal has to.
 */
#include "features/characters/spell_list_chip.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_icon_button.h"

#include <QBoxLayout>
#include <QPainter>

namespace rurevuru {

namespace {
constexpr int kRadius = 8;
constexpr int kDeleteSize = 20;
} // namespace

SpellListChip::SpellListChip(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(label),
      m_delete(new AppIconButton(IconId("x"), QStringLiteral("Delete"), kDeleteSize))
{
    setFixedHeight(kHeight);
    // Fixed in both directions: the chip stays as wide as its label and button need, even where
    // its layout has room to spare.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(4);
    auto* text = new TextLabel(label, TextRole::LabelMedium);
    text->setTextFont(appFont(12, 500));
    text->setColorToken(&AppTokens::secondaryForeground);
    row->addWidget(text, 0, Qt::AlignVCenter);
    m_delete->setObjectName(QStringLiteral("chipDelete"));
    // Adding the button to the layout makes the chip its parent; it was created without one.
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    connect(m_delete, &AppIconButton::clicked, this, &SpellListChip::deleteRequested);
}

void SpellListChip::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    // A new painter draws shapes without smoothing, which would leave the rounded corners jagged.
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), kRadius, t.secondary, t.border);
}

} // namespace rurevuru

#include "moc_spell_list_chip.cpp"
