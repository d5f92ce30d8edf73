#pragma once

#include "theme/icons.h"

#include <QAbstractButton>

namespace rurevuru {

class TextLabel;

// One figure of the dashboard: an upper-case label with its icon, the value and a caption,
// on a card that opens its page when tapped. A compact card holds a title rather than a
// number and shows it smaller.
class StatCard : public QAbstractButton
{
    Q_OBJECT

public:
    StatCard(const QString& label, IconId icon, bool compact, QWidget* parent = nullptr);

    void setValue(const QString& value);
    void setCaption(const QString& caption);
    TextLabel* labelText() const { return m_label; }
    TextLabel* valueText() const { return m_value; }
    TextLabel* captionText() const { return m_caption; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
    TextLabel* m_value;
    TextLabel* m_caption;
};

} // namespace rurevuru
