/*
 * Records items and boons given to a party character and lists the newest of them. The choices
 * live in the host's page state: a widget's change handler writes there and calls showChoices,
 * which brings the widgets in line with the state. give() reads that state, puts an entry at the
 * front of the document's gifts and persists it. It does not touch the list, which is redrawn when
 * render() receives a view whose gifts differ from those shown. The widgets are created in
 * buildBody, so that has to run before showChoices or render.
 */
#include "features/sessions/gifts_card.h"

#include "features/sessions/catalog_search_row.h"
#include "features/sessions/session_card.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_entry_list.h"
#include "features/sessions/session_tools.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {

AppTextField* oneLine(const QString& label, const QString& hint, const char* name)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    auto* field = new AppTextField(options);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// Compares value and label at each position, so a renamed character or a changed order counts as a
// difference even when the length is the same.
bool sameOptions(const QList<AppSelectOption>& a, const QList<AppSelectOption>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].value != b[i].value || a[i].label != b[i].label)
            return false;
    }
    return true;
}

} // namespace

void GiftsCard::followOptions(AppSelect* select, const QList<AppSelectOption>& options)
{
    if (!sameOptions(select->options(), options))
        select->setOptions(options);
}

QList<AppSelectOption> GiftsCard::characterOptions(const std::vector<Character>& party, const QString& none)
{
    // The empty value of the first option stands for no choice; a party of two gives three
    // options. LinkedReferencesCard builds its character select from this list as well.
    QList<AppSelectOption> options{{QString(), none}};
    for (const Character& character : party)
        options.append({character.uuid, character.name});
    return options;
}

GiftsCard::GiftsCard(SessionToolHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("giftsCard"));
    m_card = new SessionCard(
        QStringLiteral("Give items & boons"),
        QStringLiteral("Hand loot or temporary boons to a linked character. Optionally add it "
                       "to their sheet and notify the player."),
        buildBody());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // The widgets were built with fixed starting values; this replaces them with the choices the
    // page state holds, before the first render.
    showChoices();
}

QWidget* GiftsCard::buildBody()
{
    SessionDetailScreenState& state = m_host.pageState();
    AppSelect::Options characterSettings;
    characterSettings.label = QStringLiteral("Character");
    characterSettings.value = QString();
    // Only the "none" option exists at first; the characters arrive with the first render.
    m_character = new AppSelect({{QString(), QStringLiteral("Choose a character…")}}, characterSettings);
    m_character->setObjectName(QStringLiteral("giftCharacter"));
    connect(m_character, &AppSelect::changed, this, [this](const QVariant& value) {
        const QString uuid = value.toString();
        // The empty value is stored as nullopt, so the state has a single form for "nobody
        // chosen", and that is the one give() tests.
        m_host.pageState().giftCharacter = uuid.isEmpty() ? std::nullopt : std::optional<QString>(uuid);
        showChoices();
    });
    AppSelect::Options typeSettings;
    typeSettings.label = QStringLiteral("Type");
    typeSettings.value = QStringLiteral("Item");
    m_type = new AppSelect(
        {{QStringLiteral("Item"), QStringLiteral("Item")}, {QStringLiteral("Boon"), QStringLiteral("Boon")}},
        typeSettings);
    m_type->setObjectName(QStringLiteral("giftType"));
    connect(m_type, &AppSelect::changed, this, [this](const QVariant& value) {
        m_host.pageState().giftType = value.toString();
        showChoices();
    });
    auto* selects = new QHBoxLayout;
    selects->setSpacing(space::lg);
    selects->addWidget(m_character, 1, Qt::AlignTop);
    selects->addWidget(m_type, 1, Qt::AlignTop);

    auto* name = oneLine(QStringLiteral("Name"), QStringLiteral("Potion of Healing, Blessing of the Grove…"),
                         "giftName");
    auto* note = oneLine(QStringLiteral("Note (optional)"),
                         QStringLiteral("Found in the vault / lasts until dawn"), "giftNote");
    // The two fields are not kept as members: give() reads and clears their text through the page
    // state under these keys.
    state.bind(SessionField::giftName, name);
    state.bind(SessionField::giftNote, note);
    m_toSheet = new AppCheckItem(QStringLiteral("Add to sheet"), true,
                                 QStringLiteral("Items go to Equipment; boons go to Additional features."));
    m_toSheet->setObjectName(QStringLiteral("giftToSheet"));
    connect(m_toSheet, &AppCheckItem::changed, this, [this](bool value) {
        m_host.pageState().giftToSheet = value;
        showChoices();
    });
    auto* giveButton = appButton(QStringLiteral("Give to character"),
                                 {.variant = ButtonVariant::Filled, .icon = IconId("gift")});
    giveButton->setObjectName(QStringLiteral("giveGift"));
    connect(giveButton, &QPushButton::clicked, this, &GiftsCard::give);

    auto* heading = new TextLabel(QStringLiteral("Or search the catalog"), TextRole::BodyMedium);
    applyRole(heading, TypeRole::Strong);
    m_search =
        new CatalogSearchRow(140, QStringLiteral("Sword, potion, cloak…"), QStringLiteral("giftSearch"));
    m_count = mutedText(QString(), TypeRole::Body, QStringLiteral("giftCount"));
    m_gifts = new SessionEntryList({});
    m_gifts->setObjectName(QStringLiteral("giftList"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(space::lg);
    column->addLayout(selects);
    column->addWidget(name);
    column->addWidget(note);
    column->addWidget(m_toSheet);
    column->addWidget(giveButton, 0, Qt::AlignLeft);
    column->addWidget(heading);
    column->addWidget(m_search);
    column->addWidget(m_count);
    column->addWidget(m_gifts);
    return body;
}

// Copies the state into the widgets, writing only where they differ. The change handlers call this
// too, and the comparison spares them from setting a value that is already shown.
void GiftsCard::showChoices()
{
    const SessionDetailScreenState& state = m_host.pageState();
    const QString character = state.giftCharacter.value_or(QString());
    // An invalid QVariant also converts to an empty string, so comparing text alone would take a
    // select without any value for one that shows the "none" option. The validity test makes sure
    // the empty value is really set.
    if (m_character->value().toString() != character || !m_character->value().isValid())
        m_character->setValue(character);
    if (m_type->value().toString() != state.giftType)
        m_type->setValue(state.giftType);
    if (m_toSheet->value() != state.giftToSheet)
        m_toSheet->setValue(state.giftToSheet);
}

void GiftsCard::render(const SessionView& view)
{
    m_party = view.party;
    // The options are brought up to date before the choice, so the value to show is already among
    // them. Both happen on every render, because the party or the state can change while the gifts
    // stay the same.
    followOptions(m_character, characterOptions(m_party, QStringLiteral("Choose a character…")));
    showChoices();
    // On the first render an empty gift list equals the still empty m_shown; without m_rendered
    // the count text would not be set and the empty list not hidden.
    if (m_rendered && view.meta.gifts == m_shown)
        return;
    m_rendered = true;
    m_shown = view.meta.gifts;
    m_count->setText(SessionTools::giftCount(m_shown.size()));
    // give() inserts at the front, so the newest gifts come first. With 9 gifts the first 6 are
    // listed while the count says 9; with 2, the minimum keeps the range from running past the
    // end.
    const SessionHubMeta::Entries newest(
        m_shown.begin(), m_shown.begin() + std::min<std::ptrdiff_t>(kShownGifts, m_shown.size()));
    m_gifts->apply(SessionEntryList::rowsOf(newest, [](const Json& gift) {
        return SessionEntryRow{{}, SessionTools::giftLine(gift), {}};
    }));
    m_gifts->setVisible(!newest.empty());
}

void GiftsCard::give()
{
    SessionDetailScreenState& state = m_host.pageState();
    // Trimmed before the test, so a name of nothing but spaces counts as missing.
    const QString name = state.text(SessionField::giftName).trimmed();
    if (!state.giftCharacter || name.isEmpty())
        return;
    const QString uuid = *state.giftCharacter;
    // Stays in place when the chosen character is no longer in the party of the last render: the
    // gift is still recorded, with the chosen identifier and this general name.
    QString characterName = QStringLiteral("Character");
    for (const Character& character : m_party) {
        if (character.uuid == uuid) {
            characterName = character.name;
            break;
        }
    }
    Json entry = Json::object();
    entry["character_uuid"] = uuid.toStdString();
    entry["character_name"] = characterName.toStdString();
    entry["type"] = state.giftType.toStdString();
    entry["name"] = name.toStdString();
    entry["note"] = state.text(SessionField::giftNote).trimmed().toStdString();
    entry["to_sheet"] = state.giftToSheet;
    entry["at"] = m_host.actionTime().toStdString();
    SessionHubMeta& meta = m_host.document();
    // The front position is what render relies on when it takes the first entries as the newest.
    meta.gifts.insert(meta.gifts.begin(), std::move(entry));
    QPointer<GiftsCard> self(this);
    // Persisting can run code that destroys this card, so the pointer is tested after the call,
    // before anything else is touched. After a failed write the name and the note stay in their
    // fields.
    if (!m_host.persist() || !self)
        return;
    // Only the texts are cleared. Character, type and the sheet option stay, so the next gift to
    // the same character needs just a name.
    state.setText(SessionField::giftName, QString());
    state.setText(SessionField::giftNote, QString());
}

} // namespace rurevuru

#include "moc_gifts_card.cpp"
