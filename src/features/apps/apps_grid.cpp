/*
 * Places the cards itself instead of using a QLayout. Measuring and placing share arrange(), so
 * the height reported to the parent and the real positions follow the same arithmetic. New
 * packages, resizes and layout requests from the cards all lead back to it.
 */
#include "features/apps/apps_grid.h"

#include "features/apps/app_download_card.h"

#include <QEvent>

#include <cmath>

namespace rurevuru {

AppsGrid::AppsGrid(StateContainer& container, const QList<AppDownload>& downloads, QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const AppDownload& download : downloads)
        m_cards.append(new AppDownloadCard(container, download, this));
}

void AppsGrid::setDownloads(const QList<AppDownload>& downloads)
{
    // Packages go to cards by position; surplus ones on either side are ignored, and cards are
    // neither added nor removed.
    for (qsizetype i = 0; i < downloads.size() && i < m_cards.size(); ++i)
        m_cards[i]->setDownload(downloads[i]);
    // A new status text can change a card's height while the grid's width stays the same, so no
    // resize can be relied on to place the cards again.
    updateGeometry();
    arrange(width(), true);
}

int AppsGrid::arrange(int width, bool apply) const
{
    const int columns = columnsFor(width);
    // At a width of 800 each card gets 393.2: it is drawn 393 wide, and the second starts at
    // 406.8, rounded to 407, so it ends at 800.
    const qreal cardWidth = columns == 2 ? (width - kGap) / 2 : width;
    qreal y = 0;
    int rowHeight = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int column = i % columns;
        if (column == 0 && i > 0) {
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        const int w = int(std::floor(cardWidth));
        const int h = m_cards[i]->heightForWidth(w);
        rowHeight = qMax(rowHeight, h);
        if (apply) {
            const qreal x = column * (cardWidth + kGap);
            m_cards[i]->setGeometry(int(std::round(x)), int(std::round(y)), w, h);
        }
    }
    // Cards of one row share its height.
    if (apply && columns == 2) {
        // Needs a second pass, as the taller card is known only once both are measured. A last
        // card without a neighbour keeps its own height.
        for (int i = 0; i + 1 < m_cards.size(); i += 2) {
            const int h = qMax(m_cards[i]->height(), m_cards[i + 1]->height());
            m_cards[i]->resize(m_cards[i]->width(), h);
            m_cards[i + 1]->resize(m_cards[i + 1]->width(), h);
        }
    }
    // Rounded up so the fractional gap is not cut off: two rows of 150 take 313.6, reported as
    // 314.
    return m_cards.isEmpty() ? 0 : int(std::ceil(y + rowHeight));
}

int AppsGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize AppsGrid::sizeHint() const
{
    return {kTwoColumnMinWidth, heightForWidth(kTwoColumnMinWidth)};
}

QSize AppsGrid::minimumSizeHint() const
{
    return {200, heightForWidth(200)};
}

void AppsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool AppsGrid::event(QEvent* event)
{
    // Qt posts this when a card's size needs change, and with no layout installed the grid must
    // respond itself: place the cards, then tell its own parent.
    if (event->type() == QEvent::LayoutRequest) {
        arrange(width(), true);
        updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace rurevuru

#include "moc_apps_grid.cpp"
