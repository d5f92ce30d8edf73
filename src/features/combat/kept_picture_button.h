#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPushButton>

#include <functional>
#include <optional>

namespace rurevuru {

// A theme button that keeps the picture the style last drew of it and copies that while it
// looks the same. The style sheet's button (its rounded border drawn arc by arc, its label
// shaped again) was the better part of a roster card's paint, and a card repaints whole as
// its frame changes on every turn step. The picture goes with whatever the style reads: the
// button's state, text, size, font, palette and properties, the style's own change.
class KeptPictureButton : public QPushButton
{
    Q_OBJECT

public:
    // What lies beneath the button: an opaque base with a tint laid over it.
    struct Ground
    {
        QColor base;
        QColor tint;
        bool operator==(const Ground&) const = default;
    };
    using GroundOf = std::function<std::optional<Ground>()>;

    explicit KeptPictureButton(const QString& text, QWidget* parent = nullptr);

    // The ground is drawn into the picture first, so that copying it gives, pixel for pixel,
    // what drawing the button there gives (the border's soft edge blended over the ground,
    // not over a clear picture that is blended later). Without one (none given, or none
    // answered) the picture is kept on a clear ground.
    void setGround(GroundOf ground) { m_ground = std::move(ground); }

    // How many times the style has drawn the button (a copy of the kept picture is no draw).
    int drawCount() const { return m_draws; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QByteArray lookKey(const std::optional<Ground>& ground) const;

    GroundOf m_ground;
    // A few looks kept at once: a card's turn step goes from one ground to a clear one while
    // its frame changes, and back to a ground (the other one) once it has settled.
    QHash<QByteArray, QPixmap> m_pictures;
    int m_epoch = 0;
    int m_draws = 0;
};

} // namespace rurevuru
