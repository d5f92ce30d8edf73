#pragma once

#include "theme/icons.h"

#include <QWidget>

class QPushButton;

namespace rurevuru {

// A panel's empty state: an icon, a title, a message and one button, centred.
class DashEmpty : public QWidget
{
    Q_OBJECT

public:
    DashEmpty(IconId icon, const QString& title, const QString& message, const QString& buttonLabel,
              QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

signals:
    void activated();

private:
    QPushButton* m_button;
};

} // namespace rurevuru
