#pragma once

#include <QWidget>

#include <functional>

namespace rurevuru {

// One named place on a map: a small rotated square head, its corner pointing down at the
// labelled spot, over a caption pill. Without a tap callback it lets every input through to
// the map below.
class CampaignMapPin : public QWidget
{
public:
    static constexpr qreal kCaptionMaxWidth = 144;

    explicit CampaignMapPin(QWidget* parent = nullptr);

    void setPin(const QString& name, bool secret, bool selected, std::function<void()> onTap);
    QString name() const { return m_name; }
    bool isSecret() const { return m_secret; }
    bool isSelected() const { return m_selected; }
    bool isTappable() const { return bool(m_onTap); }
    void tap();

    // The caption as drawn, ellipsis included.
    QString shownCaption() const;
    // Where the head's lower corner points, in the pin's own coordinates: the labelled spot,
    // where a route's line joins it.
    QPointF tip() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal headSide() const { return m_selected ? 13.6 : 11.2; }
    qreal captionWidth() const;
    qreal captionHeight() const;

    QString m_name;
    bool m_secret = false;
    bool m_selected = false;
    std::function<void()> m_onTap;
};

} // namespace rurevuru
