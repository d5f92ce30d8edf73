/*
 * Edits a campaign's list of music links through an add form and one card per entry, with at most
 * one card in edit mode. Adding, saving and removing build a changed copy of the list and pass it
 * to the change callback; the entries and cards here are replaced only when setItems is called.
 * Cards are matched to entries by a key made from the link, so a card and its player can survive
 * changes elsewhere in the list. The edit mode is remembered as a position, which has to follow
 * removals.
 */
#include "features/campaigns/hub/music/music_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "data/documents/music_resource.h"
#include "features/campaigns/hub/music/music_embed.h"
#include "features/campaigns/hub/music/playlist_card.h"
#include "state/state_container.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/music_player.h"
#include "ui/open_external_url.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/app_text_field.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

const QString kLinkError =
    QStringLiteral("Paste a Spotify or YouTube / YouTube Music playlist, album, or track link.");

QString text(const Json& item, const char* key)
{
    return campaignHub::textForm(json::member(item, key));
}

AppTextField* formField(const char* name, const QString& label, const QString& hint)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    auto* field = new AppTextField(options);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

MusicHubBody::MusicHubBody(StateContainer& container, const Json& items, Changed onChanged, QString addedBy,
                           QWidget* parent)
    : QWidget(parent), m_container(container), m_players(container.read(musicPlayerFactoryProvider).get()),
      m_onChanged(std::move(onChanged)), m_addedBy(std::move(addedBy))
{
    setObjectName(QStringLiteral("musicHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_label = formField("musicLabel", QStringLiteral("Label (optional)"),
                        QStringLiteral("Tavern, combat, travel…"));
    column->addWidget(m_label);
    column->addSpacing(space::xl);
    m_link = formField("musicLink", QStringLiteral("Music link"),
                       QStringLiteral("https://music.youtube.com/playlist?list=… or "
                                      "https://open.spotify.com/playlist/…"));
    connect(m_link, &AppTextField::submitted, this, [this] { submit(); });
    column->addWidget(m_link);
    // The error text sits in a widget of its own, so that the gap above it disappears with it.
    m_errorSlot = new QWidget;
    auto* errorColumn = new QVBoxLayout(m_errorSlot);
    errorColumn->setContentsMargins(0, space::md, 0, 0);
    m_errorText = new TextLabel(QString(), TextRole::BodyMedium);
    m_errorText->setObjectName(QStringLiteral("musicError"));
    m_errorText->setTextFont(roleFont(TypeRole::Detail));
    m_errorText->setColorToken(&AppTokens::destructive);
    m_errorText->setWordWrap(true);
    errorColumn->addWidget(m_errorText);
    m_errorSlot->hide();
    column->addWidget(m_errorSlot);
    column->addSpacing(space::xl);
    auto* add = appButton(QStringLiteral("Add playlist"),
                          {.variant = ButtonVariant::Filled, .icon = IconId("list-music")});
    add->setObjectName(QStringLiteral("musicAdd"));
    connect(add, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    column->addSpacing(space::xl);
    m_empty =
        new TextLabel(QStringLiteral("No music yet. Copy a playlist from Spotify or YouTube / YouTube Music "
                                     "and paste it above."),
                      TextRole::BodyMedium);
    m_empty->setObjectName(QStringLiteral("musicEmpty"));
    m_empty->setTextFont(roleFont(TypeRole::Body));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(space::lg);
    column->addLayout(m_cardColumn);
    // The row list needs the card column, and setItems needs the row list, so the order at the end
    // of this constructor matters.
    m_rows = std::make_unique<KeyedRowList<KeyedEntry, PlaylistCard>>(
        m_cardColumn,
        KeyedRowList<KeyedEntry, PlaylistCard>::Recipe{
            .key = [](const KeyedEntry& entry) { return entry.key; },
            .make = [this](const KeyedEntry& entry, int) { return makeCard(entry.item); },
            .update = [](PlaylistCard* card, const KeyedEntry& entry) { card->setItem(entry.item); },
            // The player stops at once; the card itself may be the sender of the
            // click that removed it.
            .leave = [](PlaylistCard* card) { delete card->embed(); },
            .same = {},
        });
    m_rows->setEmptyState(m_empty);
    setItems(items);
}

MusicHubBody::~MusicHubBody() = default;

// Gives each entry a key and lets the row list keep, make or drop cards by it. The key comes from
// the embed address and not from the whole entry, so a changed label updates the existing card and
// leaves its player alone. A link that cannot be parsed is keyed by its stored text, with a prefix
// that keeps it apart from embed addresses.
void MusicHubBody::setItems(const Json& items)
{
    m_items = campaignHub::asMaps(items);
    QList<KeyedEntry> entries;
    QHash<QString, int> seen;
    for (const Json& item : m_items) {
        const std::optional<MusicResource> resource = parseMusicResource(text(item, "url"));
        const QString address =
            resource ? resource->embedUrl() : QStringLiteral("stored:") + text(item, "url");
        // The running number keeps keys unique when a playlist is listed twice: the first copy
        // ends in #0 and the second in #1.
        entries.append({address + QLatin1Char('#') + QString::number(seen[address]++), item});
    }
    m_rows->apply(entries);
    // Cards may be new or have moved, so the edit mode is set again from the remembered position.
    showEditing();
}

// The actions look up the card's position when they run, because a card can move after it was
// made. A position stored here would go stale as soon as an earlier entry was removed.
PlaylistCard* MusicHubBody::makeCard(const Json& item)
{
    PlaylistCard::Actions actions;
    actions.open = [this](PlaylistCard* card) { open(card->item()); };
    actions.edit = [this](PlaylistCard* card) { edit(positionOf(card)); };
    actions.cancel = [this](PlaylistCard*) { cancelEdit(); };
    actions.save = [this](PlaylistCard* card) { submit(positionOf(card)); };
    actions.remove = [this](PlaylistCard* card) { remove(positionOf(card)); };
    return new PlaylistCard(item, m_players, std::move(actions), this);
}

int MusicHubBody::positionOf(PlaylistCard* card) const
{
    // Gives -1 for a card that is no longer in the list, which edit and removeAt turn away by
    // their range checks.
    return int(m_rows->rows().indexOf(card));
}

PlaylistCard* MusicHubBody::editingCard() const
{
    const QList<PlaylistCard*> cards = m_rows->rows();
    // The position can outlast its card when setItems brings a shorter list, so it is checked on
    // each use.
    if (!m_editingIndex || *m_editingIndex < 0 || *m_editingIndex >= int(cards.size()))
        return nullptr;
    return cards[*m_editingIndex];
}

void MusicHubBody::showEditing()
{
    const QList<PlaylistCard*> cards = m_rows->rows();
    // An empty optional equals no number, so with no edit open this switches edit mode off on
    // every card.
    for (int i = 0; i < int(cards.size()); ++i)
        cards[i]->setEditing(m_editingIndex == i);
}

void MusicHubBody::setError(const QString& error)
{
    m_error = error;
    m_errorText->setText(error);
    // An empty error hides the whole slot, which is how the other methods clear a message.
    m_errorSlot->setVisible(!error.isEmpty());
}

// Serves both forms: without an index it reads the add form and appends, with one it reads the
// open card's fields and replaces that entry. The link is checked before anything changes, so a
// rejected one leaves the list, the fields and the edit mode as they were and only shows the
// error.
void MusicHubBody::submit(std::optional<int> index)
{
    PlaylistCard* form = index ? editingCard() : nullptr;
    if (index && !form)
        return; // no edit form is open, so there is nothing to save
    AppTextField* linkField = form ? form->editLinkField() : m_link;
    AppTextField* labelField = form ? form->editLabelField() : m_label;
    const QString link = linkField->text().trimmed();
    const std::optional<MusicResource> resource = parseMusicResource(link);
    if (!resource) {
        setError(kLinkError);
        return;
    }
    Json entry = Json::object();
    entry["title"] = json::fromQString(labelField->text().trimmed());
    // The link is stored as typed apart from outer spaces. The embed and open addresses are not
    // saved but worked out from it again when needed.
    entry["url"] = json::fromQString(link);
    entry["provider"] = json::fromQString(resource->provider);
    entry["type"] = json::fromQString(resource->typeLabel());
    entry["by"] = json::fromQString(m_addedBy);
    Json list = m_items;
    if (index && *index >= 0 && *index < int(list.size())) {
        // The new values are laid over the old entry, so fields this form does not know are kept.
        Json copy = list[std::size_t(*index)];
        // Read before the loop, which overwrites the name with the current user's. The original
        // name is then put back, so editing someone else's entry does not take it over; the
        // current name stands in only where none was stored.
        const Json storedBy = json::member(copy, "by");
        for (const auto& [key, value] : entry.items())
            copy[key] = value;
        copy["by"] = storedBy.is_null() ? json::fromQString(m_addedBy)
                                        : json::fromQString(campaignHub::textForm(storedBy));
        list[std::size_t(*index)] = std::move(copy);
    } else {
        list.push_back(std::move(entry));
    }
    for (AppTextField* field : {m_label, m_link})
        field->setText(QString());
    // The edit is closed before the callback, which may lead straight back into setItems and
    // change the rows. It also means that adding an entry ends an edit open on another card.
    endEdit();
    setError(QString());
    m_onChanged(std::move(list));
}

void MusicHubBody::edit(int position)
{
    const QList<PlaylistCard*> cards = m_rows->rows();
    if (position < 0 || position >= int(cards.size()))
        return;
    // Only one card is edited at a time. The previous card's fields are emptied while the old
    // position still points at it, which drops its unsaved text.
    if (PlaylistCard* previous = editingCard()) {
        previous->editLabelField()->setText(QString());
        previous->editLinkField()->setText(QString());
    }
    m_editingIndex = position;
    PlaylistCard* card = cards[position];
    // The fields are filled from the stored entry each time, so an edit starts from saved values
    // and not from an abandoned attempt.
    card->editLabelField()->setText(text(card->item(), "title"));
    card->editLinkField()->setText(text(card->item(), "url"));
    setError(QString());
    showEditing();
}

void MusicHubBody::cancelEdit()
{
    endEdit();
    setError(QString());
}

void MusicHubBody::endEdit()
{
    // The card must be found before the position is reset, since the position is the only record
    // of which card is open.
    if (PlaylistCard* card = editingCard()) {
        card->editLabelField()->setText(QString());
        card->editLinkField()->setText(QString());
    }
    m_editingIndex.reset();
    showEditing();
}

void MusicHubBody::remove(int position)
{
    // The question is answered later, and the body may have been destroyed by then. The guard
    // makes a late answer do nothing.
    QPointer<MusicHubBody> self(this);
    showAppConfirm(this, QStringLiteral("Remove this playlist from the campaign?"),
                   [self, position](bool ok) {
                       if (ok && self)
                           self->removeAt(position);
                   });
}

void MusicHubBody::removeAt(int position)
{
    // The list may have become shorter while the question was open, so the position is checked
    // again here.
    if (position < 0 || position >= int(m_items.size()))
        return;
    Json list = m_items;
    list.erase(list.begin() + position);
    // Removing the entry under edit closes the edit. Removing an earlier one shifts the position:
    // with entry 3 open, removing entry 1 makes it 2. Removing a later one leaves it alone.
    if (m_editingIndex == position) {
        endEdit();
    } else if (m_editingIndex && *m_editingIndex > position) {
        // The edit stays with its entry, so Save never writes over the one that moved up.
        --*m_editingIndex;
    }
    // The position already fits the new list while the rows still show the old one; setItems
    // brings them together when the owner sends the list back.
    m_onChanged(std::move(list));
}

void MusicHubBody::open(const Json& item)
{
    const QString stored = text(item, "url");
    const std::optional<MusicResource> resource = parseMusicResource(stored);
    // A stored link that is no longer recognised still reaches the browser, but only as a web
    // address: openExternalUrl refuses every other scheme.
    openExternalUrl(m_container, resource ? resource->openUrl() : stored.trimmed());
}

} // namespace rurevuru

#include "moc_music_hub_body.cpp"
