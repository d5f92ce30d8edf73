#pragma once

#include "features/apps/app_downloads.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

class AppDownloadCard;
class StateContainer;

// The cards of one group: two to a row, each (width − 13.6) / 2 wide, from 720 pixels of
// width on; one to a row below. Cards are 13.6 apart across and between rows.
class AppsGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTwoColumnMinWidth = 720;
    static constexpr qreal kGap = 13.6;

    AppsGrid(StateContainer& container, const QList<AppDownload>& downloads, QWidget* parent = nullptr);

    // Shows the probed packages in the cards already there.
    void setDownloads(const QList<AppDownload>& downloads);
    const QList<AppDownloadCard*>& cards() const { return m_cards; }
    int columns() const { return columnsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    static int columnsFor(int width) { return width >= kTwoColumnMinWidth ? 2 : 1; }
    // Places the cards when `apply`; the height they take at this width.
    int arrange(int width, bool apply) const;

    QList<AppDownloadCard*> m_cards;
};

} // namespace rurevuru
