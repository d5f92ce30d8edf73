/*
 * Builds a row with a painted monogram square and, beside it, a column of two text labels. The
 * labels share one container widget, so setCollapsed() can show or hide them together. The
 * constructor builds the whole row first and then calls setCollapsed() to bring visibility and
 * size policy in line with the flag.
 */
#include "widgets/brand_mark.h"

#include "theme/box_shadow_painter.h"
#include "theme/kept_text.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

// Reads its colours from the theme tokens at each paint, so a repaint is enough to pick up a new
// theme.
class MonogramSquare : public QWidget
{
public:
    explicit MonogramSquare(QWidget* parent) : QWidget(parent) { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        paintRoundedBox(painter, QRectF(rect()), 8, t.sidebarPrimary, Qt::transparent);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(appFont(11.2, 700, -0.2, kPlayfairFamily));
        painter.setPen(t.sidebarPrimaryForeground);
        drawTextKept(painter, QRectF(rect()), Qt::AlignCenter, BrandMark::kMonogram);
    }
};

} // namespace

BrandMark::BrandMark(bool collapsed, QWidget* parent) : QWidget(parent), m_collapsed(collapsed)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_square = new MonogramSquare(this);
    row->addWidget(m_square, 0, Qt::AlignVCenter);

    m_texts = new QWidget(this);
    auto* column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* name = new TextLabel(QStringLiteral("Rurevuru"), TextRole::TitleMedium, m_texts);
    name->setTextFont(appFont(14, 600));
    name->setLineHeight(1.2);
    name->setColorToken(&AppTokens::sidebarForeground);
    auto* caption = new TextLabel(QStringLiteral("Campaign"), TextRole::LabelSmall, m_texts);
    caption->setTextFont(appFont(12, 500));
    caption->setLineHeight(1.2);
    caption->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(name);
    column->addWidget(caption);
    row->addWidget(m_texts, 1, Qt::AlignVCenter);
    // Needs m_texts, so it can run only after the column exists.
    setCollapsed(collapsed);
}

void BrandMark::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_texts->setVisible(!collapsed);
    // A hidden m_texts drops out of the row along with its spacing, which leaves the 32 pixel
    // square as the whole width, and Fixed holds the mark to that. Expanded, Preferred lets the
    // texts take the width they are given.
    setSizePolicy(collapsed ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

} // namespace rurevuru

#include "moc_brand_mark.cpp"
