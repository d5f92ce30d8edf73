/*
 * Builds a card with a header band above a column that holds both the empty state and the rows,
 * and paints the box behind them. The constructor takes over the empty state it is handed, which
 * must not be null. withDividers works on whatever m_rows holds at that moment, so it has to run
 * again after rows are added, hidden or shown. paintEvent takes the band's height from the
 * laid-out header and leaves the caching to paintCardPicture.
 */
#include "features/dashboard/dash_panel.h"

#include "features/dashboard/card_picture.h"
#include "features/dashboard/dash_empty.h"
#include "features/dashboard/dash_list_row.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {
constexpr qreal kRadius = 14;
} // namespace

DashPanel::DashPanel(const QString& title, const QString& description, const QString& actionLabel,
                     bool withNew, DashEmpty* empty, QWidget* parent)
    : QWidget(parent), m_empty(empty)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    auto* band = new QHBoxLayout(m_header);
    band->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl);
    band->setSpacing(space::lg);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::xxs);
    auto* heading = new TextLabel(m_header);
    applyRole(heading, TypeRole::Title);
    heading->setText(title);
    texts->addWidget(heading);
    // texts belongs to no widget yet; the description label gets m_header as its parent once texts
    // joins the band below.
    texts->addWidget(mutedText(description, TypeRole::Detail));
    band->addLayout(texts, 1);
    m_action = appButton(actionLabel, {.size = ButtonSize::Small});
    band->addWidget(m_action, 0, Qt::AlignVCenter);
    if (withNew) {
        m_new =
            appButton(QStringLiteral("New"),
                      {.variant = ButtonVariant::Filled, .size = ButtonSize::Small, .icon = IconId("plus")});
        // A negative space that offsets the band's own lg spacing, so the gap between the two
        // buttons comes to md.
        band->addSpacing(space::md - space::lg);
        band->addWidget(m_new, 0, Qt::AlignVCenter);
    }
    column->addWidget(m_header);

    empty->setParent(this);
    column->addWidget(empty);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    // Takes up spare height, so the rows stay under the header when the panel is taller than its
    // content.
    column->addStretch(1);
}

void DashPanel::withDividers()
{
    bool first = true;
    for (int i = 0; i < m_rows->count(); ++i) {
        auto* row = qobject_cast<DashListRow*>(m_rows->itemAt(i)->widget());
        // isHidden() is true only for a row hidden itself; isVisible() would also fail for rows of
        // a panel not yet on screen. Items that are no DashListRow are passed over.
        if (!row || row->isHidden())
            continue;
        // With the first of three rows hidden, the second counts as first and gets no divider, and
        // the third gets one.
        row->setDivider(!first);
        first = false;
    }
}

void DashPanel::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    const QColor fill = t.card;
    const QColor border = t.border;
    const QColor bandFill = lerpColor(t.muted, t.card, 0.65);
    // QRect::bottom() is the last row inside, so a 70 pixel header at the top gives 69 + 1 = 70.
    const int band = m_header->geometry().bottom() + 1;
    // Holds each value the drawing below depends on besides the size, so a new theme or band
    // height gets its own picture. Whatever else the drawing comes to use has to be added, or an
    // old picture would be shown.
    const QString look = QStringLiteral("panel:%1:%2:%3:%4")
                             .arg(fill.rgba(), 0, 16)
                             .arg(border.rgba(), 0, 16)
                             .arg(bandFill.rgba(), 0, 16)
                             .arg(band);
    // The size passed in hides the widget's own: for a wide panel it is the 31 pixel picture, so
    // nothing drawn may vary along the middle.
    paintCardPicture(painter, size(), kRadius, look, [&](QPainter& p, const QSizeF& size) {
        // Half a pixel in, the 1 pixel border covers whole pixels instead of blurring over two.
        const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(box, kRadius, kRadius);
        p.fillPath(outline, fill);
        p.save();
        // Keeps the square band inside the rounded top corners; the border is drawn after the clip
        // is lifted, so its outer half is not cut.
        p.setClipPath(outline);
        const int width = int(size.width());
        p.fillRect(QRect(0, 0, width, band), bandFill);
        p.fillRect(QRect(0, band - 1, width, 1), border);
        p.restore();
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    });
}

} // namespace rurevuru

#include "moc_dash_panel.cpp"
