#pragma once

#include "data/json/json_fwd.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace rurevuru {

class IconView;
class RoundedOutline;
class SheetData;

// The change log in the edit body: a card, closed when made, whose header opens it to the
// 20 newest entries with their details. It changes nothing.
class ChangelogEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kShown = 20;

    explicit ChangelogEdit(SheetData& sheet, QWidget* parent = nullptr);
    bool isExpanded() const { return m_expanded; }
    void toggle();
    QWidget* header() const { return m_header; }
    QWidget* body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillBody();

    SheetData& m_sheet;
    bool m_expanded = false;
    QWidget* m_header;
    IconView* m_chevron;
    QWidget* m_divider;
    QWidget* m_body;
    // Entries have no identity of their own: a row belongs to its place, newest first.
    std::unique_ptr<KeyedRowList<Json>> m_entries;
    RoundedOutline* m_outline;
};

} // namespace rurevuru
