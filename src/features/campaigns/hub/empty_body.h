#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// The muted message of an empty hub list.
class EmptyBody : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyBody(const QString& message, QWidget* parent = nullptr);

    TextLabel* messageLabel() const { return m_message; }

private:
    TextLabel* m_message;
};

} // namespace rurevuru
