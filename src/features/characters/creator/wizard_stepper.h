#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace rurevuru::creator {

// The numbered step chips under the creator's header: 32-pixel circles, 8 apart, ringed
// in primary up to the current step and in the border colour after it; the current one is
// filled. A click reports the chip's index through chipClicked.
class WizardStepper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kChip = 32;

    // labels become the chips' tooltips.
    explicit WizardStepper(const QStringList& labels, QWidget* parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index);
    QAbstractButton* chip(int index) const;

signals:
    void chipClicked(int index);

private:
    QList<QAbstractButton*> m_chips;
    int m_current = 0;
};

} // namespace rurevuru::creator
