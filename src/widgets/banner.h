#pragma once

#include <QColor>
#include <QWidget>

namespace rurevuru {

class TextLabel;

// A full-width notice after a form was sent: an error or a success, in a fixed tinted fill
// on both themes. Its light text reads on the dark theme; on the light theme, where the
// tint lies over a white card and light text could not be read, the text takes the fill's
// own deep colour.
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
    // The text colour on the theme the banner is shown in.
    QColor textColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followTheme();

    TextLabel* m_label;
    bool m_error;
    QColor m_textColor;
};

} // namespace rurevuru
