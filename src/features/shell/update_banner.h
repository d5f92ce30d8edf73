#pragma once

#include <QWidget>

class QPushButton;

namespace rurevuru {

class AppIconButton;
class StateContainer;
class TextLabel;

// The strip above the top bar that tells of a newer version, with a way to get it and a
// way to dismiss it. Takes no space while no update is known.
class UpdateBanner : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateBanner(StateContainer& container, QWidget* parent = nullptr);

    TextLabel* message() const { return m_message; }
    QPushButton* getButton() const { return m_get; }
    AppIconButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void openDownload();
    void dismiss();

    StateContainer& m_container;
    TextLabel* m_message;
    QPushButton* m_get;
    AppIconButton* m_dismiss;
};

} // namespace rurevuru
