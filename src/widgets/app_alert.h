#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// An error notice: an alert icon and the message in a bordered box.
class AppAlert : public QWidget
{
    Q_OBJECT

public:
    explicit AppAlert(const QString& message, bool destructive = true, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
    bool isDestructive() const { return m_destructive; }
    TextLabel* messageLabel() const { return m_message; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_message;
    bool m_destructive;
};

} // namespace rurevuru
