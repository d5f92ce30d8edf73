/*
 * Shows one award and turns its buttons into requests to change it. The constructor makes the
 * fixed widgets once; setItem writes an entry into them and rebuilds the recipient rows and the
 * select's options only when those differ. award and revoke leave m_item alone: each copies it,
 * rewrites awarded_to and status, and hands the copy to m_onChanged, so the card shows the change
 * once it comes back through setItem.
 */
#include "features/campaigns/hub/sections/achievement_card.h"

#include "data/documents/campaign_hub.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/rounded_outline.h"
#include "widgets/wrap_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Serves as label and value of the first option, as the fallback for an invalid choice and as the
// name written to awarded_to. m_awardTo starts with the same text, and the two must stay equal for
// the initial choice to match an option.
const QString kParty = QStringLiteral("The party");

// Keeps an outline over the card's content. The outline is a child outside the layout, so each
// resize has to place it again, and raise puts it above the children added after it.
class OutlinedCard : public QWidget
{
public:
    OutlinedCard() { m_outline = new RoundedOutline(10, &AppTokens::border, this); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_outline->cover();
        m_outline->raise();
    }

private:
    RoundedOutline* m_outline;
};

} // namespace

AchievementCard::AchievementCard(const Json& item, const QStringList& characterNames, Changed onChanged,
                                 std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("achievementCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new OutlinedCard;
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(space::lgXl, space::lgXl, space::lgXl, space::lgXl);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    m_title = new TextLabel(QString(), TextRole::BodyMedium);
    m_title->setObjectName(QStringLiteral("achievementTitle"));
    // Set between two text roles, at the size its design gives it.
    m_title->setTextFont(appFont(15, 600));
    m_title->setWordWrap(true);
    top->addWidget(m_title, 1);
    auto* remove = appButton(QStringLiteral("Delete"), {.variant = ButtonVariant::Text});
    remove->setObjectName(QStringLiteral("achievementDelete"));
    connect(remove, &QPushButton::clicked, this, [this] { m_onDelete(); });
    top->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(space::md);

    auto* statusLine = new QWidget;
    auto* wrap = new WrapLayout(statusLine, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_status = new AppBadge(QString(), AppBadgeVariant::secondary);
    m_status->setObjectName(QStringLiteral("achievementStatus"));
    wrap->addWidget(m_status);
    m_summary = new TextLabel(QString(), TextRole::BodyMedium);
    m_summary->setColorToken(&AppTokens::mutedForeground);
    wrap->addWidget(m_summary);
    column->addWidget(statusLine);
    // A widget and not layout spacing, so that the 8 pixels can be hidden together with empty
    // notes.
    m_notesGap = new QWidget;
    m_notesGap->setFixedHeight(8);
    column->addWidget(m_notesGap);
    m_notes = new TextLabel(QString(), TextRole::BodyMedium);
    m_notes->setWordWrap(true);
    column->addWidget(m_notes);
    m_recipients = new QVBoxLayout;
    m_recipients->setContentsMargins(0, 0, 0, 0);
    m_recipients->setSpacing(0);
    column->addLayout(m_recipients);
    column->addSpacing(space::lg);

    AppSelect::Options options;
    options.label = QStringLiteral("Award to");
    options.value = m_awardTo;
    m_select = new AppSelect({}, options);
    m_select->setObjectName(QStringLiteral("achievementAwardTo"));
    // An invalid value would turn into an empty name, so it is read as the party and award does
    // not write a blank recipient for it.
    connect(m_select, &AppSelect::changed, this,
            [this](const QVariant& value) { setAwardTo(value.isValid() ? value.toString() : kParty); });
    column->addWidget(m_select);
    column->addSpacing(space::mdLg);
    AppTextFieldOptions note;
    note.label = QStringLiteral("Note (optional)");
    note.hint = QStringLiteral("Why they earned it");
    m_note = new AppTextField(note);
    m_note->setObjectName(QStringLiteral("achievementNote"));
    column->addWidget(m_note);
    column->addSpacing(space::mdLg);
    auto* awardButton = appButton(QStringLiteral("Award"), {.variant = ButtonVariant::Filled});
    awardButton->setObjectName(QStringLiteral("achievementAward"));
    connect(awardButton, &QPushButton::clicked, this, &AchievementCard::award);
    column->addWidget(awardButton, 0, Qt::AlignLeft);
    // Comes last, since setItem writes to the labels, the recipient column and the select made
    // above.
    setItem(item, characterNames);
}

QString AchievementCard::titleOf(const Json& item)
{
    // Only null moves on to the next key. An empty "title" is not null, so it is taken as it
    // stands and "name" is not tried.
    for (const char* key : {"title", "name"}) {
        const Json& value = json::member(item, key);
        if (!value.is_null())
            return campaignHub::textForm(value);
    }
    return QStringLiteral("Achievement");
}

QString AchievementCard::statusOf(const Json& item)
{
    const Json& status = json::member(item, "status");
    // A stored status wins over the recipients: "Open" stays "Open" even with names in awarded_to.
    // The list decides only when the status is null.
    if (!status.is_null())
        return campaignHub::textForm(status);
    return awardedOf(item).isEmpty() ? QStringLiteral("Open") : QStringLiteral("Earned");
}

QStringList AchievementCard::awardedOf(const Json& item)
{
    QStringList names;
    const Json& awarded = json::member(item, "awarded_to");
    if (awarded.is_array()) {
        for (const Json& entry : awarded)
            names.append(campaignHub::textForm(entry));
    }
    return names;
}

void AchievementCard::setItem(const Json& item, const QStringList& characterNames)
{
    // An entry that is not an object is shown as an empty one, so award and revoke can set keys on
    // their copy.
    const Json next = item.is_object() ? item : Json::object();
    if (next == m_item && characterNames == m_names && !m_select->options().isEmpty())
        return;
    m_item = next;
    m_title->setText(titleOf(m_item));
    m_status->setText(statusOf(m_item));
    const QString summary = campaignHub::textForm(json::member(m_item, "summary"));
    m_summary->setText(QStringLiteral("— ") + summary);
    m_summary->setVisible(!summary.isEmpty());
    const QString notes = campaignHub::textForm(json::member(m_item, "notes"));
    m_notes->setText(notes);
    m_notes->setVisible(!notes.isEmpty());
    m_notesGap->setVisible(!notes.isEmpty());

    const QStringList awarded = awardedOf(m_item);
    // Rows are left standing while the recipients are the same, so a change to the notes alone
    // does not remake the buttons. Order and repeats count as differences.
    if (awarded != m_shownRecipients) {
        m_shownRecipients = awarded;
        for (QWidget* row : std::as_const(m_recipientRows)) {
            // Deletion waits for the event loop, so the row leaves the layout and is hidden now;
            // otherwise it could stay on screen beside the new rows until then.
            m_recipients->removeWidget(row);
            row->hide();
            row->deleteLater(); // the revoke button that was pressed may be in it
        }
        m_recipientRows.clear();
        for (const QString& name : awarded) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("achievementRecipient"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, space::mdLg, 0, 0);
            auto* label = new TextLabel(QStringLiteral("Awarded to ") + name, TextRole::BodyMedium);
            label->setWordWrap(true);
            line->addWidget(label, 1);
            auto* revokeButton =
                appButton(QStringLiteral("Revoke from ") + name, {.size = ButtonSize::Small});
            revokeButton->setObjectName(QStringLiteral("achievementRevoke"));
            // The name is captured by value, because the button outlives the list this loop runs
            // over.
            connect(revokeButton, &QPushButton::clicked, this, [this, name] { revoke(name); });
            line->addWidget(revokeButton, 0, Qt::AlignVCenter);
            m_recipients->addWidget(row);
            m_recipientRows.append(row);
        }
    }
    // With no characters the names equal the initial empty m_names; the test for empty options is
    // what still adds the party on the first call.
    if (characterNames != m_names || m_select->options().isEmpty()) {
        m_names = characterNames;
        QList<AppSelectOption> options = {{kParty, kParty}};
        for (const QString& name : characterNames)
            options.append({name, name});
        m_select->setOptions(options);
        // Set after the options are replaced, so the select shows the card's own choice again
        // among the new names.
        m_select->setValue(m_awardTo);
    }
}

void AchievementCard::setAwardTo(const QString& name)
{
    m_awardTo = name;
    m_select->setValue(name);
}

// Adds the chosen name at the end without looking for an equal one: ["The party"] awarded to the
// party again becomes two entries, each with its own row. The whole list is written back as
// strings, whatever form its entries had.
void AchievementCard::award()
{
    QStringList awarded = awardedOf(m_item);
    awarded.append(m_awardTo);
    Json copy = m_item;
    Json list = Json::array();
    for (const QString& name : awarded)
        list.push_back(json::fromQString(name));
    copy["awarded_to"] = std::move(list);
    copy["status"] = "Earned";
    const QString note = m_note->text().trimmed();
    // An empty note leaves an award_note from an earlier grant in place; a new one replaces it.
    if (!note.isEmpty())
        copy["award_note"] = json::fromQString(note);
    // Cleared before the callback, which may lead straight back into setItem; that keeps the note
    // field as it finds it.
    m_note->setText(QString());
    m_onChanged(std::move(copy));
}

void AchievementCard::revoke(const QString& name)
{
    QStringList awarded = awardedOf(m_item);
    // Takes out the first match only, so a name listed twice stays once. An unknown name leaves
    // the recipients as they were, but the copy is still handed on.
    awarded.removeOne(name);
    Json copy = m_item;
    Json list = Json::array();
    for (const QString& entry : awarded)
        list.push_back(json::fromQString(entry));
    copy["awarded_to"] = std::move(list);
    // The stored status follows what is left: from ["A", "B"], revoking "A" writes "Earned" with
    // ["B"], and revoking "B" next writes "Open" with an empty list.
    copy["status"] = awarded.isEmpty() ? "Open" : "Earned";
    m_onChanged(std::move(copy));
}

} // namespace rurevuru

#include "moc_achievement_card.cpp"
