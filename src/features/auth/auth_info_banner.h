#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// The notice box of the sign-in pages. As an error: destructive text on destructive
// faded 90 % toward background, bordered by destructive faded 70 % toward border.
// Otherwise: foreground on muted, bordered by border.
class AuthInfoBanner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 8;

    explicit AuthInfoBanner(const QString& message, bool error = false, QWidget* parent = nullptr);

    QString message() const;
    TextLabel* textLabel() const { return m_text; }
    void setMessage(const QString& message);
    bool isError() const { return m_error; }
    // The box's fill and border in the theme in force.
    QColor fillColor() const;
    QColor borderColor() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    TextLabel* m_text;
    bool m_error;
};

} // namespace rurevuru
