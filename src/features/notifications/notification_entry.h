#pragma once

#include "data/models.h"

#include <QWidget>

namespace rurevuru {

class AppIconButton;
class IconView;
class TextLabel;

// One notification of the inbox: its alert icon, title, body (only when it has one) and
// date, and a delete button. A tap anywhere but on the button asks to mark it read.
class NotificationEntry : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationEntry(QWidget* parent = nullptr);

    void setNotification(const AppNotification& notification);
    // A hairline above the entry, for every entry but the first.
    void setSeparated(bool separated);

    // The title shown: the title, else the type.
    static QString titleOf(const AppNotification& notification);
    // The number of text lines the entry takes: three with a body, else two.
    static int lineCount(const AppNotification& notification);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* bodyLabel() const { return m_body; }
    // Hidden when the notification has no body.
    QWidget* bodyBox() const { return m_bodyBox; }
    TextLabel* dateLabel() const { return m_date; }
    IconView* icon() const { return m_icon; }
    AppIconButton* deleteButton() const { return m_delete; }

signals:
    void tapped();
    void deleteRequested();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    IconView* m_icon;
    TextLabel* m_title;
    QWidget* m_bodyBox;
    TextLabel* m_body;
    TextLabel* m_date;
    AppIconButton* m_delete;
    bool m_separated = false;
    bool m_hovered = false;
};

} // namespace rurevuru
