#pragma once

#include "theme/spacing.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

// The body of a settings card: its children in a column from the start, 16 apart and 16 in
// from every edge. A hidden child (an error not raised yet) takes no room and no gap.
class SettingsCardBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = space::xl;
    static constexpr int kPadding = space::xl;

    explicit SettingsCardBody(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    // No alignment: the child takes the column's width; Qt::AlignLeft keeps a button's own.
    void addChild(QWidget* child, Qt::Alignment alignment = {});
    // Adds a panel's later part (SettingsPanelParts::placePart) at the end, as it is (hidden),
    // with its controls in Tab's order after `after`, or after the last control in `panel` when
    // `after` is null; returns the last control Tab now reaches in the panel's parts.
    QWidget* addPart(QWidget* panel, QWidget* after, QWidget* part, Qt::Alignment alignment = {});
    QVBoxLayout* column() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

// A column of widgets `gap` apart with no margins: a caption over the choices it names.
QWidget* settingsStack(const QList<QWidget*>& children, int gap);

} // namespace rurevuru
