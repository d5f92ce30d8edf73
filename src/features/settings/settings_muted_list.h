#pragma once

#include "widgets/text_runs_label.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

// A bulleted list of muted remarks, 14 with line height 1.45, 8 below every item; the bold
// pieces of an item stay bold.
class SettingsMutedList : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kLineHeight = 1.45;

    explicit SettingsMutedList(const QList<QList<TextRun>>& items, QWidget* parent = nullptr);

    const QList<TextRunsLabel*>& itemLabels() const { return m_items; }

private:
    QList<TextRunsLabel*> m_items;
};

} // namespace rurevuru
