/*
 * Stacks a caption row with an icon above a value, over a box that paintEvent draws behind these
 * children. The constructor builds the whole layout once; setValue then replaces only the value's
 * text.
 */
#include "widgets/meta_stat_card.h"

#include "theme/icon_view.h"
#include "theme/kept_box.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

MetaStatCard::MetaStatCard(IconId icon, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(88);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    m_label = new TextLabel(label, TextRole::LabelSmall, this);
    m_label->setTextFont(appFont(12, 500, 0.2));
    m_label->setLineHeight(1.2);
    m_label->setColorToken(&AppTokens::mutedForeground);
    m_label->setUpperCase(true);
    m_label->setWordWrap(true);
    // Stretch 1 gives the label the width left over by the icon, whose stretch is 0, so a long
    // label wraps beside it.
    top->addWidget(m_label, 1, Qt::AlignTop);
    top->addWidget(new IconView(icon, 16, &AppTokens::mutedForeground, this), 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(12);
    // Takes up the spare height when the card is taller than its contents, which holds the value
    // at the bottom; the fixed 12 pixels above keep a gap when there is none to spare.
    column->addStretch(1);

    m_value = new TextLabel(value, TextRole::TitleMedium, this);
    m_value->setTextFont(appFont(18, 600, -0.3));
    m_value->setLineHeight(1.1);
    column->addWidget(m_value);
}

void MetaStatCard::setValue(const QString& value)
{
    m_value->setText(value);
}

// A sheet shows several of these and draws them again whenever a dialog closes over it: the
// box is a picture kept for its size and colours.
void MetaStatCard::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    const QPixmap box = keptBox(this, 10, t.card, t.border);
    QPainter painter(this);
    painter.drawPixmap(0, 0, box);
}

} // namespace rurevuru

#include "moc_meta_stat_card.cpp"
