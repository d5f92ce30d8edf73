#pragma once

#include <QWidget>

class QPainter;

namespace rurevuru {

struct AppTokens;

enum class AppBadgeVariant { secondary, outline, destructive, primary };

// A pill label 24 high; a long text is cut with an ellipsis.
class AppBadge : public QWidget
{
    Q_OBJECT

public:
    AppBadge(const QString& text, AppBadgeVariant variant = AppBadgeVariant::secondary,
             QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    AppBadgeVariant variant() const { return m_variant; }
    void setVariant(AppBadgeVariant variant);

    struct Colors
    {
        QColor fill;
        QColor border;
        QColor text;
    };
    // The colours of a variant in the active token set.
    Colors colors() const;
    static Colors colorsOf(AppBadgeVariant variant, const AppTokens& tokens);
    // The size a badge of `text` takes whole.
    static QSize sizeFor(const QString& text);
    // Draws a badge in `box` as the widget draws itself: for rows that paint their badges.
    static void paintBadge(QPainter& painter, const QRectF& box, const QString& text, AppBadgeVariant variant,
                           const AppTokens& tokens);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    AppBadgeVariant m_variant;
};

} // namespace rurevuru
