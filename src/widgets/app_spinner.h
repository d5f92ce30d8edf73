#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace rurevuru {

// The small indeterminate loading spinner: a 2-wide arc in foreground over a muted track,
// turning while the widget is shown.
class AppSpinner : public QWidget
{
    Q_OBJECT

public:
    explicit AppSpinner(qreal size = 20, QWidget* parent = nullptr);

    bool isSpinning() const { return m_timer.isActive(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_size;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace rurevuru
