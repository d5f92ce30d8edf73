#pragma once

#include "data/json/json_util.h"
#include "features/campaigns/hub/music/music_embed.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppBadge;
class AppTextField;
class TextLabel;

// One stored playlist of the music section: its title, service, type and who added it,
// "Open in" the service, "Edit" and "Remove", and the in-place player; in edit mode the
// label and link fields with "Save" and "Cancel" instead. The card follows a changed entry
// in place; a changed link is a new card, so its player starts anew.
class PlaylistCard : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void(PlaylistCard*)>;
    struct Actions
    {
        Action open;
        Action edit;
        Action cancel;
        Action save;
        Action remove;
    };

    PlaylistCard(const Json& item, MusicPlayerFactory& players, Actions actions, QWidget* parent = nullptr);

    const Json& item() const { return m_item; }
    void setItem(const Json& item);
    bool isEditing() const { return m_editing; }
    // Edit mode disposes the player; it boots again when the card returns to view mode.
    void setEditing(bool editing);

    AppTextField* editLabelField() const { return m_editLabel; }
    AppTextField* editLinkField() const { return m_editLink; }
    MusicEmbed* embed() const { return m_embed; }
    QString titleText() const;
    QStringList badgeTexts() const;
    QString byText() const;
    QString openText() const;

    // The service and type shown for an entry: from its link when it is still recognised,
    // else from what was stored with it.
    static QString providerLabel(const Json& item);
    static QString typeLabel(const Json& item);
    static QString titleOf(const Json& item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildView();
    QWidget* buildEdit();
    void showItem();
    void syncEmbed();

    Json m_item;
    MusicPlayerFactory& m_players;
    Actions m_actions;
    bool m_editing = false;
    QVBoxLayout* m_column;
    QWidget* m_view;
    QWidget* m_edit;
    TextLabel* m_title;
    AppBadge* m_providerBadge;
    AppBadge* m_typeBadge;
    TextLabel* m_by;
    QPushButton* m_open;
    AppTextField* m_editLabel;
    AppTextField* m_editLink;
    QWidget* m_playerSlot;
    QPointer<MusicEmbed> m_embed;
};

} // namespace rurevuru
