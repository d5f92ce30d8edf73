#pragma once

#include <QAbstractButton>
#include <QString>

class QVariantAnimation;

namespace rurevuru {

// A round swatch of one accent preset, 32 across: the preset's colour, or for the empty hex
// (the theme's own accent) a hard diagonal split of foreground and background. Selected, it
// wears a ring and a centre mark; the look changes over 120 ms. The tooltip is the label.
class ThemeSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kDiameter = 32;
    // Room for the ring on every side, so selecting a swatch never moves its neighbours.
    static constexpr int kRingRoom = 4;
    static constexpr int kTransitionMs = 120;

    ThemeSwatch(const QString& hex, const QString& label, QWidget* parent = nullptr);

    const QString& hex() const { return m_hex; }
    QString label() const { return toolTip(); }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // 0 for the resting look, 1 for the selected one; in between while it changes.
    qreal selection() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF circle() const;

    QString m_hex;
    QVariantAnimation* m_turn;
    bool m_selected = false;
};

} // namespace rurevuru
