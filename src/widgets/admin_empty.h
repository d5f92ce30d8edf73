#pragma once

#include "theme/icons.h"

#include <QWidget>

namespace rurevuru {

class TextLabel;

// The empty state of a list: an optional icon and title above the message, and an optional
// action (a button or a row of buttons) below it.
class AdminEmpty : public QWidget
{
    Q_OBJECT

public:
    // icon and title may be empty, action null; the widget takes ownership of action.
    AdminEmpty(IconId icon, const QString& title, const QString& message, QWidget* action = nullptr,
               QWidget* parent = nullptr);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* messageLabel() const { return m_message; }
    QWidget* action() const { return m_action; }

private:
    TextLabel* m_title = nullptr;
    TextLabel* m_message = nullptr;
    QWidget* m_action = nullptr;
};

} // namespace rurevuru
