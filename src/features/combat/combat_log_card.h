#pragma once

#include "data/store/models.h"
#include "ui/live_list_model.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppTextField;
class ListRowView;
class SectionCard;
class TextLabel;

// The log of the encounter on screen, in time order, with a note field and the ways out:
// "Download" and "Copy", and "Save to session notes" when the page was opened from a session. Live and saved
// encounters differ only in their texts and the box's height limit; both take notes. The box never scrolls by
// itself. A log grows without bound, so its lines are painted rows of a model, not widgets.
class CombatLogCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLiveBoxLimit = 352;
    static constexpr int kSavedBoxLimit = 480;

    // Makes the card with its list; the note field and the buttons come from makeControls.
    explicit CombatLogCard(QWidget* parent = nullptr);
    ~CombatLogCard() override;

    // Makes the note field, the buttons and the hint below the list, unless made already
    // (apply makes them too).
    void makeControls();

    // Lines in time order; rows are kept by their stored id, so new lines are appended.
    // Unchanged lines (`linesChanged` false) are not walked again; a new round relabels only
    // the lines without a round of their own.
    void apply(const Encounter& encounter, const std::vector<CombatLog>& lines, bool linesChanged = true);
    // Offers "Save to session notes" in place of the hint that tells how to get it.
    void setSessionSave(bool offered);

    AppTextField* noteField() const { return m_note; }
    ListRowView* box() const { return m_view; }
    SectionCard* card() const { return m_card; }
    // The lines shown, one row each.
    const LiveListModel<CombatLog>& rows() const { return m_rows; }
    int rowCount() const { return m_rows.rowCount(); }
    // What the row shows: its round label ("R3") and its text.
    QString roundLabelAt(int row) const;
    QString textAt(int row) const;

signals:
    void noteRequested(const QString& trimmedText);
    void downloadRequested();
    void copyRequested();
    void saveToSessionRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitBox();
    void relabelRounds();

    SectionCard* m_card;
    QVBoxLayout* m_column;
    QWidget* m_frame;
    ListRowView* m_view;
    QWidget* m_emptyBox;
    TextLabel* m_empty;
    AppTextField* m_note = nullptr;
    TextLabel* m_hint = nullptr;
    QWidget* m_sessionSave = nullptr;
    bool m_live = true;
    LiveListModel<CombatLog> m_rows;
    std::int64_t m_round = -1;
    int m_limit = kLiveBoxLimit;
};

} // namespace rurevuru
