#pragma once

#include "data/json/json_fwd.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace rurevuru {

class IconView;
class RoundedOutline;
class SheetData;
class TextLabel;

// The sheet's own history, newest first, closed when made so that a long history does not
// push the sheet down; its header opens and closes it.
class ChangelogCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kShown = 20;

    explicit ChangelogCard(const SheetData& sheet, QWidget* parent = nullptr);

    // The date shown for an entry: the calendar date of an ISO time, else "at" as stored.
    static QString dateOf(const Json& entry);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void refresh();
    // The shown rows as summary and date.
    QList<QPair<QString, QString>> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const SheetData& m_sheet;
    bool m_expanded = false;
    IconView* m_chevron;
    QWidget* m_divider;
    QWidget* m_body;
    TextLabel* m_empty;
    // Entries have no identity of their own: a row belongs to its place, newest first.
    std::unique_ptr<KeyedRowList<Json>> m_rows;
    RoundedOutline* m_outline;
};

} // namespace rurevuru
