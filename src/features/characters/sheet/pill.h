#pragma once

#include <QWidget>

namespace rurevuru {

// A fully rounded chip holding a short text.
class Pill : public QWidget
{
    Q_OBJECT

public:
    explicit Pill(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
};

} // namespace rurevuru
