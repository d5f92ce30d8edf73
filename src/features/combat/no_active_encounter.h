#pragma once

#include "data/store/models.h"

#include <QWidget>
#include <cstdint>
#include <map>
#include <vector>

namespace rurevuru {

class AppTextField;
class EncounterLinks;
class SectionCard;

// The start card shown while no encounter is on screen: a name and "Start encounter", and
// below it the saved encounters of the campaign. The typed name lives as long as the card.
class NoActiveEncounter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFormMaxWidth = 448;

    explicit NoActiveEncounter(QWidget* parent = nullptr);

    void apply(const std::vector<Encounter>& others, const std::map<QString, std::int64_t>& counts,
               const std::vector<EntityPin>& pins);

    AppTextField* nameField() const { return m_name; }
    EncounterLinks* links() const { return m_links; }
    SectionCard* savedCard() const { return m_saved; }

signals:
    void startRequested(const QString& typedName);
    void opened(const QString& uuid);
    void pinToggled(const QString& uuid);

private:
    AppTextField* m_name;
    EncounterLinks* m_links;
    SectionCard* m_saved;
};

} // namespace rurevuru
