#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// A small tinted box: an upper-case caption over a value, with an optional muted suffix
// after the value. Compact boxes carry text values in a smaller face.
class MiniStat : public QWidget
{
    Q_OBJECT

public:
    MiniStat(const QString& label, const QString& value, const QString& suffix = {}, bool compact = false,
             QWidget* parent = nullptr);

    void setValue(const QString& value, const QString& suffix = {});
    void setLabel(const QString& label);
    TextLabel* labelText() const { return m_label; }
    TextLabel* valueText() const { return m_value; }
    TextLabel* suffixText() const { return m_suffix; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
    TextLabel* m_value;
    TextLabel* m_suffix;
};

// The caption style of the sheet's cards: upper case, small, muted, semibold, spaced.
void styleSheetCaption(TextLabel* label);

} // namespace rurevuru
