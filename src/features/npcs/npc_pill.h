#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// A bordered pill with a muted label and its value ("AC 13").
class NpcPill : public QWidget
{
    Q_OBJECT

public:
    NpcPill(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;
    TextLabel* labelText() const { return m_label; }
    TextLabel* valueText() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
    TextLabel* m_value;
};

} // namespace rurevuru
