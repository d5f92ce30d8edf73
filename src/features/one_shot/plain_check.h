#pragma once

#include <QAbstractButton>
#include <QFont>

namespace rurevuru {

// A bare check row: an 18-pixel box and its label; a tap anywhere on the row asks for the
// negated value through `changed`, and the owner decides with setValue.
class PlainCheck : public QAbstractButton
{
    Q_OBJECT

public:
    PlainCheck(const QString& label, bool value, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    QString label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the label stands: right of the box, centred on it, cut with an ellipsis.
    QRect labelRect() const;
    void paintLabel(QPainter& painter, const QColor& color) const;

    QString m_label;
    QFont m_font;
    qreal m_labelWidth = 0;
    int m_labelHeight = 0;
    bool m_value;
};

} // namespace rurevuru
