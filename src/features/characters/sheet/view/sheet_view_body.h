#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace rurevuru {

class SheetData;

// The read-only body of the sheet page: one card per section in the user's order, each
// followed by a gap of 16, the hidden ones left out with their gaps. Each section sits in
// a slot that the page's jump list scrolls to. Cards are made once and refreshed in place
// from the sheet; a new order moves the slots, and hiding a section hides its slot.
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
    QSet<QString> m_hidden;
};

} // namespace rurevuru
