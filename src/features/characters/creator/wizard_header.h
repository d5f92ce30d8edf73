#pragma once

#include <QWidget>

class QAbstractButton;

namespace rurevuru {

class TextLabel;

namespace creator {

// The creator's header: "Step n of total" over the step's title and description, with a
// Close button at the top right that reports closeClicked.
class WizardHeader : public QWidget
{
    Q_OBJECT

public:
    explicit WizardHeader(QWidget* parent = nullptr);

    void setStep(int index, int total, const QString& title, const QString& description);
    TextLabel* counter() const { return m_counter; }
    TextLabel* title() const { return m_title; }
    TextLabel* description() const { return m_description; }
    QAbstractButton* closeButton() const { return m_close; }

signals:
    void closeClicked();

private:
    TextLabel* m_counter;
    TextLabel* m_title;
    TextLabel* m_description;
    QAbstractButton* m_close;
};

} // namespace creator
} // namespace rurevuru
