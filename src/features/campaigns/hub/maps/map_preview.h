#pragma once

#include "features/campaigns/hub/maps/map_frame.h"

#include <QAbstractButton>

namespace rurevuru {

// A framed, clickable preview of a map: the whole surface is one button around a centred
// frame whose pins let taps through.
class MapPreview : public QAbstractButton
{
    Q_OBJECT

public:
    struct Options
    {
        QString imagePath;
        Json labels = Json::array();
        int height = 320;
        MapImageAccess access;
        std::shared_ptr<const QList<QPointF>> routePct;
        std::optional<int> selectedIndex;
    };

    explicit MapPreview(const Options& options, QWidget* parent = nullptr);
    void setOptions(const Options& options);
    MapFrame* frame() const { return m_frame; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static MapFrame::Options frameOptions(const Options& options);
    void placeFrame();

    MapFrame* m_frame;
    bool m_hovered = false;
};

} // namespace rurevuru
