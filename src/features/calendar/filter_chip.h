#pragma once

#include "theme/app_tokens.h"

#include <QAbstractButton>
#include <QColor>

namespace rurevuru {

// One scope choice above the calendar: a dot in the scope's colour and its label, tinted
// with the primary colour while selected. A long label is cut and shown whole on hover.
class FilterChip : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 260;

    FilterChip(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString& label);
    void setColor(const QColor& color);
    // A dot in a token's colour instead of a fixed one.
    void setToken(TokenRef token);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_color;
    TokenRef m_token = nullptr;
    bool m_selected = false;
    bool m_hovered = false;
    // The label's width on one line; negative until measured.
    mutable qreal m_textWidth = -1;
    // The label as last painted, cut to the width it was painted at.
    QString m_shown;
    qreal m_shownWidth = -1;
};

} // namespace rurevuru
