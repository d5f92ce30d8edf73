#pragma once

#include "data/documents/session_hub_meta.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"

#include <QString>

#include <functional>
#include <vector>

namespace rurevuru {

// One row of a session tool's list: a title, an optional second text, and whether the row
// offers "Remove".
struct SessionEntryRow
{
    QString key;
    QString title;
    QString detail;

    bool operator==(const SessionEntryRow&) const = default;
};

// A session tool's list of entries, drawn as rows without a widget each and as tall as its
// rows, so it scrolls with the page however long the session's record grows. Rows may end
// in a "Remove" text button.
class SessionEntryList : public ListRowView
{
    Q_OBJECT

public:
    struct Style
    {
        bool removable = false;
        // The second text in the body colour (a reply's lines), else muted.
        bool detailInBody = false;
        // The title in semibold (a reply's author), else in medium weight.
        bool strongTitle = false;
    };

    explicit SessionEntryList(Style style, QWidget* parent = nullptr);

    void apply(const std::vector<SessionEntryRow>& rows);
    int count() const { return m_model.rowCount(); }
    const SessionEntryRow& rowAt(int row) const { return m_model.item(row); }
    // Where the row's "Remove" is drawn, in the viewport's coordinates.
    QRect removeRect(int row) const;

    // Rows for a section of the document, keyed so that entries added or taken away leave
    // the keys of the others as they were.
    static std::vector<SessionEntryRow> rowsOf(const SessionHubMeta::Entries& entries,
                                               const std::function<SessionEntryRow(const Json&)>& show);

signals:
    void removeClicked(int row);

private:
    LiveListModel<SessionEntryRow> m_model;
};

} // namespace rurevuru
