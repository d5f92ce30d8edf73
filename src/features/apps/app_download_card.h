#pragma once

#include "features/apps/app_downloads.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QPushButton;

namespace rurevuru {

class AppCard;
class IconView;
class StateContainer;
class TextLabel;

// The card of one package on the downloads page: the icon tile, title, description and
// status line, then "Download" (found) or a disabled "Coming soon". A package that was
// not found is drawn at 78 % opacity.
class AppDownloadCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kUnavailableOpacity = 0.78;

    AppDownloadCard(StateContainer& container, const AppDownload& download, QWidget* parent = nullptr);

    const AppDownload& download() const { return m_download; }
    void setDownload(const AppDownload& download);
    QString statusText() const;
    QPushButton* button() const { return m_button; }
    qreal opacity() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void refresh();
    void refreshIcon();

    StateContainer& m_container;
    AppDownload m_download;
    AppCard* m_card;
    TextLabel* m_title;
    TextLabel* m_description;
    TextLabel* m_status;
    QPushButton* m_button;
    QGraphicsOpacityEffect* m_fade;
};

} // namespace rurevuru
