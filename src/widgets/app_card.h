#pragma once

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

// A bordered card (corner radius 14) with the extra-small shadow, holding one child inside
// the given padding. The shadow needs a few pixels around the card's box; they are part of
// the widget, so the box sits that far inside the widget's rectangle.
class AppCard : public QWidget
{
    Q_OBJECT

public:
    explicit AppCard(QWidget* child = nullptr, const QMargins& padding = QMargins(16, 16, 16, 16),
                     QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    void setChild(QWidget* child);
    QMargins padding() const { return m_padding; }
    void setPadding(const QMargins& padding);
    // The card's visible box inside the widget.
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins shadowMargins() const;

    QVBoxLayout* m_layout;
    QWidget* m_child = nullptr;
    QMargins m_padding;
};

} // namespace rurevuru
