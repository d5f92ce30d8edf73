#pragma once

#include <QAbstractButton>

namespace rurevuru {

class TextLabel;

// A bare check row: an 18-pixel box and its label; a tap anywhere on the row asks for the
// negated value through `changed`, and the owner decides with setValue.
class PlainCheck : public QAbstractButton
{
    Q_OBJECT

public:
    PlainCheck(const QString& label, bool value, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    TextLabel* labelText() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextLabel* m_label;
    bool m_value;
};

} // namespace rurevuru
