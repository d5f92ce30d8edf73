/*
 * Places choice cards in rows by hand, without a Qt layout. One routine, arrange(), serves both
 * for measuring and for placing, so the height reported to the parent agrees with where the cards
 * end up. It runs on a resize and again when a card asks for a new layout.
 */
#include "features/settings/settings_choice_grid.h"

#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_field_grid.h"

#include <QEvent>

namespace rurevuru {

SettingsChoiceGrid::SettingsChoiceGrid(const QList<SettingsChoiceCard*>& cards, int columns, QWidget* parent)
    : QWidget(parent), m_cards(cards), m_columns(qMax(1, columns))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (SettingsChoiceCard* card : m_cards)
        card->setParent(this);
}

int SettingsChoiceGrid::arrange(int width, bool apply) const
{
    const int columns = columnsAt(width);
    // Kept fractional; only the edges are rounded. Three columns in 725 give 233.67 each, with
    // edges 0–234, 246–479 and 491–725: the last card ends exactly at the grid's edge.
    const qreal cardWidth = qreal(width - (columns - 1) * kGap) / columns;
    int top = 0;
    int total = 0;
    for (int first = 0; first < m_cards.size(); first += columns) {
        const int last = qMin(int(m_cards.size()), first + columns);
        // Cards of one row share its height, so their outlines line up.
        int rowHeight = 0;
        for (int i = first; i < last; ++i) {
            const int column = i - first;
            const int left = qRound(column * (cardWidth + kGap));
            rowHeight = qMax(
                rowHeight, heightAtWidth(m_cards[i], qRound(column * (cardWidth + kGap) + cardWidth) - left));
        }
        // A second pass, since the row's height is known only after all its cards have been
        // measured.
        for (int i = first; apply && i < last; ++i) {
            const int column = i - first;
            const int left = qRound(column * (cardWidth + kGap));
            const int right = qRound(column * (cardWidth + kGap) + cardWidth);
            m_cards[i]->setGeometry(left, top, right - left, rowHeight);
        }
        // The total leaves out the gap after the last row: two rows of 100 give 100, then 112 +
        // 100 = 212. Without cards it stays 0.
        total = top + rowHeight;
        top = total + kGap;
    }
    return total;
}

int SettingsChoiceGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize SettingsChoiceGrid::sizeHint() const
{
    return {kColumnsMinWidth, heightForWidth(kColumnsMinWidth)};
}

QSize SettingsChoiceGrid::minimumSizeHint() const
{
    return {120, heightForWidth(120)};
}

void SettingsChoiceGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool SettingsChoiceGrid::event(QEvent* event)
{
    // With no layout installed here, a card whose size hint changes makes Qt post this event to
    // the grid, which has to place the cards itself.
    if (event->type() == QEvent::LayoutRequest) {
        // The column above lays itself out again only when the height it gave is no longer
        // the one the fields need.
        if (arrange(width(), true) != height())
            updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace rurevuru

#include "moc_settings_choice_grid.cpp"
