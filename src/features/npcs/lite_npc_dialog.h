#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;

namespace rurevuru {

class AppDialog;
class AppSelect;
class AppTextField;

// What the lite NPC dialog hands back: the texts trimmed, the name never empty.
struct LiteNpcDraft
{
    QString name;
    QString type;
    QString role;
    std::optional<QString> campaignUuid;
};

// The body of the "New lite NPC" dialog: name (focused, Enter submits), type, role / class
// and an optional campaign, prefilled from `initial`'s npc_type, class_name and campaign_uuid.
class LiteNpcDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 512;
    static constexpr int kNameLimit = 120;
    static constexpr int kTextLimit = 80;

    // Shows the dialog over context's window. onResult receives the draft, or nothing when
    // the dialog was cancelled or dismissed; it is not called once context is gone.
    static AppDialog* open(QWidget* context, const Json& initial, const std::vector<Campaign>& campaigns,
                           std::function<void(std::optional<LiteNpcDraft>)> onResult);

    AppTextField* nameField() const { return m_name; }
    AppTextField* typeField() const { return m_type; }
    AppTextField* roleField() const { return m_role; }
    AppSelect* campaignSelect() const { return m_campaign; }
    std::optional<QString> campaignUuid() const { return m_campaignUuid; }

    // Closes the dialog with the draft, unless the trimmed name is empty.
    void submit();

signals:
    void submitted(const LiteNpcDraft& draft);
    void cancelled();

private:
    LiteNpcDialog(const Json& initial, const std::vector<Campaign>& campaigns);
    void choose(const QVariant& value);

    AppTextField* m_name;
    AppTextField* m_type;
    AppTextField* m_role;
    AppSelect* m_campaign;
    std::optional<QString> m_campaignUuid;
    QPushButton* m_cancel;
    QPushButton* m_create;
};

} // namespace rurevuru
