#pragma once

#include <QColor>
#include <QWidget>

namespace rurevuru {

class TextLabel;
class ToneDot;

// One row of the calendar's legend: a colour dot and what it stands for.
class LegendRow : public QWidget
{
    Q_OBJECT

public:
    LegendRow(const QColor& color, const QString& label, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setLabel(const QString& label);
    QString label() const;
    QColor color() const;

private:
    ToneDot* m_dot;
    TextLabel* m_label;
};

} // namespace rurevuru
