#pragma once

#include "features/characters/turn_flow/action_flow_dialog_state.h"

#include <QAbstractButton>
#include <QWidget>

namespace rurevuru {

// One tab of the dialog's two views: filled in the primary colour while selected, otherwise
// on the card outlined.
class TabChip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TabChip(const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};

// "Full chart" and "Walk through".
class ViewTabs : public QWidget
{
    Q_OBJECT

public:
    explicit ViewTabs(QWidget* parent = nullptr);

    void setView(FlowView view);
    TabChip* chartTab() const { return m_chart; }
    TabChip* guideTab() const { return m_guide; }

signals:
    void viewChosen(FlowView view);

private:
    TabChip* m_chart;
    TabChip* m_guide;
};

} // namespace rurevuru
