#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

namespace creator {

// The message of a failed check of the first step, in a faint destructive box.
class CreatorNotice : public QWidget
{
    Q_OBJECT

public:
    explicit CreatorNotice(QWidget* parent = nullptr);

    // Shows the message, or hides the notice when there is none.
    void showMessage(const QString& message);
    QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_text;
};

} // namespace creator
} // namespace rurevuru
