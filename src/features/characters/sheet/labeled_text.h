#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// A caption over a block of text that keeps its line breaks, with 12 of room below.
class LabeledText : public QWidget
{
    Q_OBJECT

public:
    LabeledText(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    TextLabel* labelText() const { return m_label; }
    TextLabel* valueText() const { return m_value; }

private:
    TextLabel* m_label;
    TextLabel* m_value;
};

} // namespace rurevuru
