#pragma once

#include "theme/icons.h"

#include <QWidget>

namespace rurevuru {

class IconView;
class TextLabel;

// A stat of the character sheet: an upper-case caption with a small icon at the top and
// the value at the bottom of a bordered box at least 88 high.
class MetaStatCard : public QWidget
{
    Q_OBJECT

public:
    MetaStatCard(IconId icon, const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    TextLabel* labelText() const { return m_label; }
    TextLabel* valueText() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
    TextLabel* m_value;
};

} // namespace rurevuru
