#pragma once

#include "data/documents/map_records.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace rurevuru {

class CampaignMapPin;

// A map's picture, scaled down to fit (never up) and centred, with one pin per label and,
// for the travel section, the party's route on top. Before the picture has loaded the
// frame is empty; a picture that cannot be loaded leaves a box with the error text, and
// pins are placed over that box.
class MapFrame : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString imagePath;
        Json labels = Json::array();
        int height = 320; // the most the frame may be high
        std::function<void(double x, double y)> onTapAt;
        bool editable = false;
        std::function<void(int index)> onPinTap;
        // With it, a tappable pin can be dragged: called once, where it was dropped.
        std::function<void(int index, double x, double y)> onPinMoved;
        std::optional<int> selectedIndex;
        MapImageAccess access;
        std::shared_ptr<const QList<QPointF>> routePct;
    };
    enum class Load { pending, ready, failed };

    static inline const QString kErrorText = QStringLiteral("Could not load map image.");
    static constexpr int kErrorHeight = 160;

    explicit MapFrame(Options options, QWidget* parent = nullptr);
    ~MapFrame() override;

    // Updates in place; the picture is loaded again only when its path or access changes.
    void setOptions(Options options);
    // How much an enclosing view enlarges the frame: the picture is decoded that much finer
    // (never beyond its own pixels).
    void setDetailScale(double scale);
    const Options& options() const { return m_options; }

    Load loadState() const { return m_load; }
    // Whether a decoded picture is on screen.
    bool hasPicture() const { return !m_image.isNull(); }
    // Where the picture (or the error box) is drawn, in the frame's own coordinates.
    QRect pictureRect() const;
    // The picture's size as drawn over its own size: below 1 when it was fitted down; 1 while
    // no picture is known.
    double pictureScale() const;
    const QList<CampaignMapPin*>& pins() const { return m_pins; }
    // The percentages of a spot in the frame's own coordinates; nothing outside the picture.
    std::optional<QPointF> percentAt(const QPointF& local) const;
    // A tap at a spot in the frame's own coordinates: a tappable pin there, else a drop.
    void tapAt(const QPointF& local);
    // The topmost pin under a spot that a drag may move; nothing when none can be.
    std::optional<int> draggablePinAt(const QPointF& local) const;
    // The spot a label's pin stands on, in the frame's own coordinates.
    QPointF spotOf(int index) const;
    // While a pin is dragged: draws it on the spot (kept inside the picture) without
    // changing the labels. dropPin then hands the spot's percentages to onPinMoved.
    void dragPin(int index, const QPointF& spot);
    void dropPin(int index, const QPointF& spot);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

signals:
    // The picture's size became known or could not be found: the frame's height changed.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize drawnSize(int width) const;
    void load();
    void requestImage();
    void fail();
    void syncPins();
    void layoutPins();
    void placePin(CampaignMapPin* pin, const QPointF& spot);
    QPointF insidePicture(const QPointF& spot) const;

    Options m_options;
    Load m_load = Load::pending;
    QSize m_natural;
    QImage m_image;
    QSize m_requested;
    double m_detailScale = 1.0;
    quint64 m_generation = 0;
    QList<CampaignMapPin*> m_pins;
    std::optional<QPointF> m_pressAt;
};

} // namespace rurevuru
