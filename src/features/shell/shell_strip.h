#pragma once

#include "theme/icons.h"

#include <QWidget>

class QPushButton;

namespace rurevuru {

class AppIconButton;
class TextLabel;

// A strip above the top bar (a newer version, changes to bring back): an icon, the message,
// a text button and a dismiss button in a row, over a primary-tinted fill with a bottom
// border. What the strip says and what its buttons do are its owner's; the widgets are
// named after `name`: "<name>Banner", "<name>Message", "<name><actionName>", "<name>Dismiss".
class ShellStrip : public QWidget
{
    Q_OBJECT

public:
    ShellStrip(IconId icon, const QString& name, const QString& actionName, QWidget* parent = nullptr);

    TextLabel* message() const { return m_message; }
    QPushButton* actionButton() const { return m_action; }
    AppIconButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_message;
    QPushButton* m_action;
    AppIconButton* m_dismiss;
};

} // namespace rurevuru
