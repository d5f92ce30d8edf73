#pragma once

#include <QWidget>

namespace rurevuru {

// A combatant's hit points as a thin bar with round ends: the track in the muted colour,
// the filled share in the primary colour darkened toward the text colour.
class HpBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kHeight = 6.4;

    explicit HpBar(QWidget* parent = nullptr);

    double share() const { return m_share; }
    // 0-1; anything outside is kept within it.
    void setShare(double share);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share = 0.0;
};

} // namespace rurevuru
