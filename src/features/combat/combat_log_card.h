#pragma once

#include "data/models.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;

namespace rurevuru {

class AppTextField;
class SectionCard;
class TextLabel;

// One line of the log box: its round label in a narrow column and its text beside it. A
// line without a round of its own shows the encounter's current round.
class CombatLogRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLabelWidth = 34;

    CombatLogRow(const QString& message, std::int64_t round, QWidget* parent = nullptr);
    void setCurrentRound(std::int64_t round);

    TextLabel* label() const { return m_label; }
    TextLabel* text() const { return m_text; }

private:
    QString m_message;
    bool m_ownRound = false;
    TextLabel* m_label;
    TextLabel* m_text;
};

// The log of the encounter on screen, in time order, with a note field and the ways out:
// "Download" and "Copy". Live and saved encounters differ only in their texts and the box's
// height limit; both take notes. The box never scrolls by itself.
class CombatLogCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLiveBoxLimit = 352;
    static constexpr int kSavedBoxLimit = 480;

    explicit CombatLogCard(QWidget* parent = nullptr);
    ~CombatLogCard() override;

    // Lines in time order; rows are kept by their stored id, so new lines are appended.
    // Unchanged lines (`linesChanged` false) are not walked again.
    void apply(const Encounter& encounter, const std::vector<CombatLog>& lines, bool linesChanged = true);

    AppTextField* noteField() const { return m_note; }
    QScrollArea* box() const { return m_scroll; }
    SectionCard* card() const { return m_card; }
    QList<CombatLogRow*> rows() const { return m_rows->rows(); }

signals:
    void noteRequested(const QString& trimmedText);
    void downloadRequested();
    void copyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitBox();

    SectionCard* m_card;
    QWidget* m_frame;
    QScrollArea* m_scroll;
    QWidget* m_rowsHost;
    QWidget* m_emptyBox;
    TextLabel* m_empty;
    AppTextField* m_note;
    TextLabel* m_hint;
    std::unique_ptr<KeyedRowList<CombatLog, CombatLogRow>> m_rows;
    std::int64_t m_round = -1;
    int m_limit = kLiveBoxLimit;
};

} // namespace rurevuru
