#pragma once

#include "platform/timer_source.h"
#include "theme/icons.h"

#include <QAbstractButton>
#include <QFont>
#include <QStaticText>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace rurevuru {

// One row of the sidebar: icon, label, count and chevron, or the icon alone in the
// collapsed form. The label is also the tooltip, shown after 300 ms of hover in the
// collapsed form and never in the wide one. The wait runs on the window's timers.
class NavLink : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;
    static constexpr std::chrono::milliseconds kTooltipWait{300};
    static constexpr int kChevronMs = 150;

    struct Fields
    {
        IconId icon;
        QString label;
        std::optional<QString> route;
        bool active = false;
        bool collapsed = false;
        // Runs instead of going to the route.
        std::function<void()> onTap;
        std::optional<int> count;
        bool expandable = false;
        bool expanded = false;
    };

    explicit NavLink(QWidget* parent = nullptr);

    void setFields(Fields fields);
    const Fields& fields() const { return m_fields; }
    // The count as drawn, in en_US grouping; empty when no count is drawn.
    QString countText() const;
    // How far the chevron has turned, 0 (closed) to 1 (open).
    qreal chevronTurn() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tap();
    void showTip();

    Fields m_fields;
    // The label as last drawn, elided to its room and shaped once: closing a dialog draws
    // every row of the sidebar again, each as it was.
    struct ShapedLabel
    {
        QString label;
        QFont font;
        qreal room = -1;
        QStaticText text;
    };
    ShapedLabel m_shaped;
    bool m_hovered = false;
    void stopTipTimer();

    // Made on the first hover, from the timers of the window the row is in by then.
    std::unique_ptr<ControllerTimer> m_tipTimer;
    QVariantAnimation* m_turn;
};

// The one number format of the sidebar's counts: grouped en_US decimals (1,234).
QString countFmt(int count);

} // namespace rurevuru
