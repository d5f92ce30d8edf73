#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace rurevuru {

// The timer's editable time. While it does not have the focus it follows the display it is
// given; from focus gain until the commit after focus loss (`editing`) it keeps what the
// user types. Enter only gives the focus up; the commit follows from that.
class PinsTimerInput : public QWidget
{
    Q_OBJECT

public:
    PinsTimerInput(std::function<void(const QString&)> onCommit, std::function<void()> onFocus,
                   QWidget* parent = nullptr);

    // The display to show when the user is not typing.
    void setText(const QString& text);
    bool isEditing() const { return m_editing; }
    QLineEdit* field() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void focusGained();
    void focusLost();

    std::function<void(const QString&)> m_onCommit;
    std::function<void()> m_onFocus;
    QLineEdit* m_field;
    QString m_text;
    bool m_editing = false;
    // A new display arrived while the commit ran: it is shown once the commit is over.
    bool m_textDuringCommit = false;
    bool m_committing = false;
};

} // namespace rurevuru
