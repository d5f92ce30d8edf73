/*
 * Presents one stored music entry as a card with two faces, a view and an edit form, both built
 * once by the constructor and shown one at a time. Texts flow from the entry's JSON through the
 * static label functions into showItem, while syncEmbed makes or deletes the player according to
 * the link and the edit mode. The card changes no stored data itself: its buttons pass the card to
 * callbacks, and new content or a new mode comes in through setItem and setEditing.
 */
#include "features/campaigns/hub/music/playlist_card.h"

#include "data/documents/campaign_hub.h"
#include "data/documents/music_resource.h"
#include "features/campaigns/hub/music/music_embed.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

QString text(const Json& item, const char* key)
{
    return campaignHub::textForm(json::member(item, key));
}

// Stored labels are shown as written but for their first letter: "youtube" reads "Youtube".
QString raisedFirst(const QString& value, const QString& fallback)
{
    // Trimming comes first, so a blank value counts as missing and gets the fallback, and "
    // spotify " reads "Spotify". The other letters keep their case: "youTube" becomes "YouTube".
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    return trimmed.left(1).toUpper() + trimmed.mid(1);
}

std::optional<MusicResource> resourceOf(const Json& item)
{
    // The link is parsed anew on each call. An empty result means it is not recognised, and the
    // label functions then fall back to the stored texts.
    return parseMusicResource(text(item, "url"));
}

AppTextField* editField(const char* name, const QString& label)
{
    AppTextFieldOptions options;
    options.label = label;
    auto* field = new AppTextField(options);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

QString PlaylistCard::providerLabel(const Json& item)
{
    // A recognised link outranks the stored provider, so an entry stored as "spotify" with a
    // YouTube link reads "YouTube". Here a recognised provider other than "youtube" is labelled
    // "Spotify".
    if (const auto resource = resourceOf(item))
        return resource->provider == QLatin1String("youtube") ? QStringLiteral("YouTube")
                                                              : QStringLiteral("Spotify");
    return raisedFirst(text(item, "provider"), QStringLiteral("Music"));
}

QString PlaylistCard::typeLabel(const Json& item)
{
    if (const auto resource = resourceOf(item))
        return resource->typeLabel();
    return raisedFirst(text(item, "type"), QStringLiteral("Playlist"));
}

// Takes the stored title, then the link's default title, then the two labels joined. Without a
// title or a recognised link, provider "spotify" and type "album" give "Spotify Album", and blank
// ones give "Music Playlist".
QString PlaylistCard::titleOf(const Json& item)
{
    const QString title = text(item, "title").trimmed();
    if (!title.isEmpty())
        return title;
    if (const auto resource = resourceOf(item))
        return resource->defaultTitle();
    return providerLabel(item) + QLatin1Char(' ') + typeLabel(item);
}

// The buttons call the actions without testing them, so each must hold a function. The factory is
// kept by reference and used again when a player is remade after an edit, so it must outlive the
// card.
PlaylistCard::PlaylistCard(const Json& item, MusicPlayerFactory& players, Actions actions, QWidget* parent)
    : QWidget(parent), m_item(item), m_players(players), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("playlistCard"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl);
    m_column->setSpacing(0);
    m_view = buildView();
    m_column->addWidget(m_view);
    m_edit = buildEdit();
    // Matches m_editing, which starts false: a later setEditing(false) returns early and would not
    // hide the form.
    m_edit->hide();
    m_column->addWidget(m_edit);
    m_playerSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_playerSlot);
    slot->setContentsMargins(0, space::mdLg, 0, 0);
    m_column->addWidget(m_playerSlot);
    // Both calls need the widgets made above: showItem writes into the labels and the open button,
    // and syncEmbed uses the player slot and its layout.
    showItem();
    syncEmbed();
}

QWidget* PlaylistCard::buildView()
{
    auto* view = new QWidget;
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::lg);
    auto* left = new QVBoxLayout;
    left->setSpacing(space::sm);
    m_title = new TextLabel(QString(), TextRole::BodyMedium);
    m_title->setObjectName(QStringLiteral("playlistTitle"));
    // Set between two text roles, at the size its design gives it.
    m_title->setTextFont(appFont(15, 600, -0.2));
    m_title->setWordWrap(true);
    left->addWidget(m_title);
    auto* badges = new QWidget;
    auto* wrap = new WrapLayout(badges, space::sm, space::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    m_providerBadge = new AppBadge(QString());
    m_typeBadge = new AppBadge(QString());
    m_by = new TextLabel(QString(), TextRole::BodyMedium);
    m_by->setObjectName(QStringLiteral("playlistBy"));
    m_by->setTextFont(roleFont(TypeRole::Detail));
    m_by->setColorToken(&AppTokens::mutedForeground);
    // As high as a badge, so the name sits on the badges' middle line.
    m_by->setFixedHeight(24);
    m_by->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The casts give the braced list one element type, which the loop cannot deduce from different
    // widget classes.
    for (QWidget* part : {static_cast<QWidget*>(m_providerBadge), static_cast<QWidget*>(m_typeBadge),
                          static_cast<QWidget*>(m_by)})
        wrap->addWidget(part);
    left->addWidget(badges);
    row->addLayout(left, 1);

    auto* actions = new QWidget;
    auto* buttons = new WrapLayout(actions, space::xs, space::xs);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setLineAlignment(Qt::AlignRight);
    m_open = appButton(QString(), {.size = ButtonSize::Small});
    m_open->setObjectName(QStringLiteral("playlistOpen"));
    connect(m_open, &QPushButton::clicked, this, [this] { m_actions.open(this); });
    auto* edit =
        appButton(QStringLiteral("Edit"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    edit->setObjectName(QStringLiteral("playlistEdit"));
    connect(edit, &QPushButton::clicked, this, [this] { m_actions.edit(this); });
    auto* remove =
        appButton(QStringLiteral("Remove"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    remove->setObjectName(QStringLiteral("playlistRemove"));
    connect(remove, &QPushButton::clicked, this, [this] { m_actions.remove(this); });
    for (QWidget* button :
         {static_cast<QWidget*>(m_open), static_cast<QWidget*>(edit), static_cast<QWidget*>(remove)})
        buttons->addWidget(button);
    row->addWidget(actions, 0, Qt::AlignTop);
    return view;
}

// Builds the form with empty fields. The card itself neither fills nor reads them; that is left to
// the users of editLabelField and editLinkField.
QWidget* PlaylistCard::buildEdit()
{
    auto* edit = new QWidget;
    auto* column = new QVBoxLayout(edit);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_editLabel = editField("playlistEditLabel", QStringLiteral("Label (optional)"));
    column->addWidget(m_editLabel);
    column->addSpacing(space::xl);
    m_editLink = editField("playlistEditLink", QStringLiteral("Music link"));
    column->addWidget(m_editLink);
    column->addSpacing(space::lg);
    auto* row = new QHBoxLayout;
    row->setSpacing(space::md);
    auto* save =
        appButton(QStringLiteral("Save"), {.variant = ButtonVariant::Filled, .size = ButtonSize::Small});
    save->setObjectName(QStringLiteral("playlistSave"));
    connect(save, &QPushButton::clicked, this, [this] { m_actions.save(this); });
    auto* cancel = appButton(QStringLiteral("Cancel"), {.size = ButtonSize::Small});
    cancel->setObjectName(QStringLiteral("playlistCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_actions.cancel(this); });
    row->addWidget(save);
    row->addWidget(cancel);
    row->addStretch(1);
    column->addLayout(row);
    return edit;
}

void PlaylistCard::setItem(const Json& item)
{
    // An equal entry changes nothing. A different one refreshes the texts alone and leaves the
    // player as it is, so a new title does not interrupt it.
    if (item == m_item)
        return;
    m_item = item;
    showItem();
}

void PlaylistCard::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    // Stored before syncEmbed runs, because that reads m_editing to decide whether the player goes
    // or comes back.
    m_editing = editing;
    m_view->setVisible(!editing);
    m_edit->setVisible(editing);
    syncEmbed();
}

void PlaylistCard::showItem()
{
    const QString provider = providerLabel(m_item);
    m_title->setText(titleOf(m_item));
    m_providerBadge->setText(provider);
    m_typeBadge->setText(typeLabel(m_item));
    const QString by = text(m_item, "by").trimmed();
    // The dot is part of the label's text, so byText returns it too. A name of spaces alone counts
    // as none and hides the label.
    m_by->setText(by.isEmpty() ? QString() : QStringLiteral("· ") + by);
    m_by->setVisible(!by.isEmpty());
    m_open->setText(QStringLiteral("Open in ") + provider);
}

// The player exists only in view mode and only for a link that is still recognised; the
// card's link never changes (a new link is a new card), so the player, once made, stays.
void PlaylistCard::syncEmbed()
{
    const std::optional<MusicResource> resource = resourceOf(m_item);
    const bool wanted = resource && !m_editing;
    m_playerSlot->setVisible(wanted);
    if (!wanted) {
        // The QPointer turns null with the delete, so the next call in view mode makes a fresh
        // player. With no player this deletes null, which does nothing.
        delete m_embed;
        return;
    }
    if (m_embed)
        return;
    // The player gets the same open action as the "Open in" button, with this card as its
    // argument.
    m_embed = new MusicEmbed(m_players, resource->embedUrl(), resource->embedHeight(),
                             [this] { m_actions.open(this); });
    m_playerSlot->layout()->addWidget(m_embed);
}

QString PlaylistCard::titleText() const
{
    return m_title->text();
}

QStringList PlaylistCard::badgeTexts() const
{
    return {m_providerBadge->text(), m_typeBadge->text()};
}

QString PlaylistCard::byText() const
{
    // Asks for the label's own hidden flag and not isVisible, which would also be false while the
    // card or a parent is not on screen.
    return m_by->isHidden() ? QString() : m_by->text();
}

QString PlaylistCard::openText() const
{
    return m_open->text();
}

void PlaylistCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QColor fill = tokens.muted;
    // Scales the token's own alpha instead of replacing it: an opaque colour ends at 0.28, a half
    // transparent one at 0.14.
    fill.setAlphaF(fill.alphaF() * 0.28);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset centres the 1 pixel pen on whole pixels and keeps it inside the widget:
    // at 200 by 100 the path runs from 0.5 to 199.5 and from 0.5 to 99.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, fill);
    painter.setPen(QPen(tokens.border, 1));
    painter.drawPath(path);
}

} // namespace rurevuru

#include "moc_playlist_card.cpp"
