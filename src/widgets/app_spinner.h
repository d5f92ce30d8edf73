#pragma once

#include "theme/app_tokens.h"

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
    // Draws the arc in this token, over a faint track of the same colour, instead of
    // foreground over muted (a spinner on a filled button).
    void setColorToken(TokenRef token);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal m_size;
    QTimer m_timer;
    QElapsedTimer m_clock;
    TokenRef m_token = nullptr;
};

} // namespace rurevuru
