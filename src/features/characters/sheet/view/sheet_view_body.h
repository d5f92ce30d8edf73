#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <limits>

class QVBoxLayout;

namespace rurevuru {

class SavesSkillsRow;
class SheetData;

// The read-only body of the sheet page: one card per section in the user's order, each
// followed by a gap of 16, the hidden ones left out with their gaps. Each section sits in
// a slot that the page's jump list scrolls to. Cards are made once and refreshed in place
// from the sheet; a new order moves the slots, and hiding a section hides its slot.
// A body may be made in steps: only the first sections of the order at first, the others
// one by one below them (makeNext), each showing the sheet as it is when it comes.
class SheetViewBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 16;

    SheetViewBody(SheetData& sheet, std::function<void()> onChanged, std::function<void()> onActions,
                  QWidget* parent = nullptr);

    // Places the sections of order, less the hidden ones, and refreshes every card.
    void place(const QStringList& order, const QSet<QString>& hidden);
    // Shows the sheet's current values in every card.
    void refresh();

    // Makes only the first `count` sections of the order the next place() finds; the others
    // wait for makeNext(). A new order while some still wait makes them all.
    void holdAfter(int count) { m_made = count; }
    // Makes the first section still waiting, hidden, and returns its slot; null when none waits.
    // A section of many controls comes with few or none of them: makeMorePieces adds the rest.
    QWidget* makeNext();
    // Makes the next piece of the section made last, returning its controls in order; none
    // when that section is whole.
    QList<QWidget*> makeMorePieces();
    void finishPieces();
    // Shows the sections made and not hidden.
    void showMade();
    // Whether every section of the order is made.
    bool complete() const { return m_made >= m_placed.size(); }

    // The slot of a shown section; null when the section is not on the page.
    QWidget* sectionSlot(const QString& key) const;
    // The section ids shown, in order.
    QStringList shownKeys() const;

private:
    QWidget* section(const QString& key);
    QWidget* slotFor(const QString& key);

    SheetData& m_sheet;
    std::function<void()> m_onChanged;
    std::function<void()> m_onActions;
    QVBoxLayout* m_column;
    QHash<QString, QWidget*> m_slots;
    QHash<QString, std::function<void()>> m_refreshers;
    QStringList m_placed;
    // How many sections of m_placed, from the first, are made.
    qsizetype m_made = std::numeric_limits<qsizetype>::max();
    QSet<QString> m_hidden;
    bool m_makingInPieces = false;
    // The section made last by makeNext while it still has pieces to come.
    QPointer<SavesSkillsRow> m_inPieces;
};

} // namespace rurevuru
