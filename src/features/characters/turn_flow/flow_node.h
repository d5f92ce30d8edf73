#pragma once

#include "features/characters/turn_flow/turn_flow_tables.h"

#include <QAbstractButton>

namespace rurevuru {

// A box of the turn flow: the label in semibold on the colour of its kind, rounded and
// outlined. Only a box with a handler can be pressed; a stretched one fills its column,
// any other is as wide as its text.
class FlowNode : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kRadius = 8;

    FlowNode(const QString& label, NodeKind kind, bool tappable, bool stretch = false,
             QWidget* parent = nullptr);

    NodeKind kind() const { return m_kind; }
    bool isTappable() const { return m_tappable; }
    void setLabel(const QString& label);
    void setKind(NodeKind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    NodeKind m_kind;
    bool m_tappable;
    bool m_hovered = false;
};

} // namespace rurevuru
