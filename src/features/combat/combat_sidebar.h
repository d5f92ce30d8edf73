#pragma once

#include "data/store/models.h"

#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AddCombatantCard;
class CombatLogCard;
class EncounterLinks;
class SectionCard;

// The column beside the roster: the log, the custom-foe form while the encounter is live,
// and the campaign's other encounters with the way back to the live one.
class CombatSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;

    // Makes the column with its log; the other cards come from makeNextPart.
    explicit CombatSidebar(QWidget* parent = nullptr);
    // Makes the next of its cards in its place (a card each, so that each is polished in a
    // turn of its own); false once the last is made. apply needs them all.
    bool makeNextPart();

    // `linesChanged` says whether the log may differ from the one shown last.
    void apply(const Encounter& shown, const std::vector<Encounter>& others,
               const std::vector<CombatLog>& lines, bool linesChanged,
               const std::map<QString, std::int64_t>& counts, const std::vector<EntityPin>& pins);

    CombatLogCard* logCard() const { return m_log; }
    AddCombatantCard* addCard() const { return m_add; }
    SectionCard* othersCard() const { return m_others; }
    EncounterLinks* links() const { return m_links; }

signals:
    void opened(const QString& uuid);
    void pinToggled(const QString& uuid);
    void liveClicked();

private:
    QVBoxLayout* m_column;
    CombatLogCard* m_log;
    AddCombatantCard* m_add = nullptr;
    SectionCard* m_others = nullptr;
    EncounterLinks* m_links = nullptr;
    QPushButton* m_live = nullptr;
};

} // namespace rurevuru
