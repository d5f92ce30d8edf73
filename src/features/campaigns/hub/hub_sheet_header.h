#pragma once

#include <QWidget>

class QAbstractButton;

namespace rurevuru {

class AppMenuButton;
class PinToggleButton;
class TextLabel;

namespace campaignHub {

// The top row of a campaign's hub: back, name with owner and role, pin and the menu that
// opens or closes every section. Other pages have a header of the same name, hence the
// namespace.
class SheetHeader : public QWidget
{
    Q_OBJECT

public:
    explicit SheetHeader(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setPinned(bool pinned);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    PinToggleButton* pinButton() const { return m_pin; }
    AppMenuButton* menuButton() const { return m_menu; }
    QAbstractButton* backButton() const { return m_back; }

signals:
    void back();
    // Called with the pinned state shown when pressed.
    void togglePin(bool pinned);
    void expandAll();
    void collapseAll();

private:
    QAbstractButton* m_back;
    TextLabel* m_title;
    TextLabel* m_subtitle;
    PinToggleButton* m_pin;
    AppMenuButton* m_menu;
};

} // namespace campaignHub
} // namespace rurevuru
