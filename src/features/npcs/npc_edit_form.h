#pragma once

#include "data/documents/lite_npc.h"
#include "data/store/models.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppSelect;
class AppTextField;

// What the edit form shows of a card: its name and the document's fields, as texts.
struct NpcFormValues
{
    QString name;
    liteNpc::DetailForm form;

    // The values of a card as the form loads them: texts untrimmed, numbers read with their
    // defaults and written in decimal, the campaign trimmed (none when blank).
    static NpcFormValues of(const Npc& npc, const Json& document);
};

// The lite NPC edit form: Identity, Combat, Ability scores, Description & notes, "Save NPC"
// and "Cancel", and the Danger zone. It remembers what it was filled with, so that a newer
// card can replace whatever the user has not changed since.
//
// It is made empty and its parts come one at a time (makeNextPart), so that a page can make
// it in the turns after it has shown what it shows first; filling or reading it makes what
// is still missing first.
class NpcEditForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNameLimit = 120;
    static constexpr int kTextLimit = 80;
    static constexpr int kAlignmentLimit = 40;

    explicit NpcEditForm(QWidget* parent = nullptr);

    // Makes the next card (or the row of buttons) at the end of the form; false once the
    // form is whole. Each comes with its fields in Tab order after the form's last one.
    bool makeNextPart();
    void makeRest();
    bool whole() const;
    // The widget Tab reaches the form's first field from.
    void followFocusOf(QWidget* before) { m_lastFocusable = before; }

    // Shows these values and takes them as what the form was filled with.
    void fill(const NpcFormValues& values);
    // A newer card: each field (and the campaign choice) still showing what it was filled
    // with takes the new value; what the user changed stays.
    void refresh(const NpcFormValues& values);
    // What the form holds now.
    NpcFormValues values() const;
    // The campaigns the Campaign choice offers, in order; unchanged lists change nothing.
    void setCampaigns(const std::vector<Campaign>& campaigns);

    AppTextField* field(const QString& objectName) const;
    AppSelect* campaignSelect() const { return m_campaign; }
    QWidget* abilityArea() const { return m_abilityArea; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* archiveButton() const { return m_archive; }

signals:
    void saveRequested();
    void cancelRequested();
    void archiveRequested();

private:
    // One text field and the value it shows.
    struct Slot
    {
        AppTextField* field;
        std::function<QString&(NpcFormValues&)> value;
    };

    QWidget* buildIdentity();
    QWidget* buildCombat();
    QWidget* buildAbilities();
    QWidget* buildTexts();
    QWidget* buildActions();
    QWidget* buildDangerZone();
    AppTextField* addField(const QString& label, const QString& name,
                           std::function<QString&(NpcFormValues&)> value, int limit = 0, bool numeric = false,
                           int minLines = 1, int maxLines = 1, const QString& hint = {});
    void chooseCampaign(const QVariant& value);
    void showCampaign();
    // Tab goes through a part's fields after those of the parts made before it.
    void chainFocus(QWidget* part);

    QVBoxLayout* m_column = nullptr;
    std::size_t m_nextPart = 0;
    QWidget* m_lastFocusable = nullptr;
    std::vector<Slot> m_slots;
    AppSelect* m_campaign = nullptr;
    std::optional<QString> m_campaignUuid;
    QStringList m_campaignKeys;
    QWidget* m_abilityArea = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_archive = nullptr;
    NpcFormValues m_filled;
};

} // namespace rurevuru
