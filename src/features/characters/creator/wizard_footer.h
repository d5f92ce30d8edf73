#pragma once

#include <QWidget>

class QPushButton;

namespace rurevuru::creator {

// The creator's footer under a line: Back (from the second step on), Cancel, and at the
// right end Next, or on the last step the final button.
class WizardFooter : public QWidget
{
    Q_OBJECT

public:
    explicit WizardFooter(QWidget* parent = nullptr);

    // finalLabel shows on the last step; while saving it reads "Saving…" and is disabled.
    void setStep(int index, int count, const QString& finalLabel, bool saving);
    QPushButton* backButton() const { return m_back; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* nextButton() const { return m_next; }

signals:
    void backClicked();
    void cancelClicked();
    void nextClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_back;
    QPushButton* m_cancel;
    QPushButton* m_next;
};

} // namespace rurevuru::creator
