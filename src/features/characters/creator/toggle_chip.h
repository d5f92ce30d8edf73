#pragma once

#include "widgets/painted_button.h"

namespace rurevuru::creator {

// A chip that shows whether its key is chosen. A click asks for the opposite state through
// selectRequested; the owner decides and passes the state back with setSelected.
class ToggleChip : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    ToggleChip(const QString& key, const QString& label, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void selectRequested(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    bool m_selected = false;
};

} // namespace rurevuru::creator
