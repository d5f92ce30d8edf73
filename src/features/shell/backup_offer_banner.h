#pragma once

#include <QWidget>

class QPushButton;

namespace rurevuru {

class AppIconButton;
class StateContainer;
class TextLabel;

// The strip above the top bar that offers to bring back the changes a session left unsent
// (saved in a backup when it ended), once the account they belong to is signed in again:
// one press asks what will be put back and does it. Shown until the backup is brought back
// or dismissed; takes no space while there is nothing to offer.
class BackupOfferBanner : public QWidget
{
    Q_OBJECT

public:
    explicit BackupOfferBanner(StateContainer& container, QWidget* parent = nullptr);

    TextLabel* message() const { return m_message; }
    QPushButton* bringBackButton() const { return m_bringBack; }
    AppIconButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void bringBack();
    void dismiss();

    StateContainer& m_container;
    TextLabel* m_message;
    QPushButton* m_bringBack;
    AppIconButton* m_dismiss;
    bool m_busy = false;
};

} // namespace rurevuru
