#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// A full-width notice after a form was sent: an error or a success, in fixed colours that
// read the same on the light and the dark theme.
class Banner : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kErrorFill = 0xFF7F1D1D;
    static constexpr QRgb kErrorText = 0xFFFECACA;
    static constexpr QRgb kSuccessFill = 0xFF14532D;
    static constexpr QRgb kSuccessText = 0xFFBBF7D0;
    static constexpr qreal kFillOpacity = 0.35;
    static constexpr int kRadius = 8;

    Banner(const QString& text, bool isError, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isError() const { return m_error; }
    void setError(bool isError);
    QColor fillColor() const;
    QColor textColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
    bool m_error;
};

} // namespace rurevuru
