#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class RoundedOutline;

// One of the chart's three answers to "am I attacking?": a rounded box tinted with its
// colour over the card, the title in bold, then its children stretched to its width.
class ChartCol : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;

    ChartCol(const QString& title, const QColor& tint, QWidget* parent = nullptr);

    // The column takes ownership of the child.
    void addChild(QWidget* child);
    QColor tint() const { return m_tint; }
    // The column's fill on a card of this colour.
    static QColor fill(const QColor& card, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_tint;
    QVBoxLayout* m_column;
    RoundedOutline* m_outline;
};

} // namespace rurevuru
