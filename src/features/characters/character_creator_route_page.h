#pragma once

#include "ui/route_page.h"

#include <QPointer>

#include <optional>

namespace rurevuru {

class CharacterCreatorScreen;

// What the creator is opened with, read from the location after the page's first frame.
struct CreatorRequest
{
    bool asNpc = false;
    std::optional<QString> race;
    std::optional<QString> characterClass;
    std::optional<QString> background;
};

// The page of /characters/new: an empty page that, once on screen, opens the creator with
// the query's `as`, `race`, `class` and `background`, and goes to the character list (the
// NPC register for an NPC) when the creator closes, however it closed.
class CharacterCreatorRoutePage : public RoutePage
{
    Q_OBJECT

public:
    explicit CharacterCreatorRoutePage(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // Nothing until the first frame has been shown.
    const std::optional<CreatorRequest>& creatorRequest() const { return m_request; }
    // Where the page goes when the creator closes.
    QString closeLocation() const;
    // The creator the page opened, while it is open.
    CharacterCreatorScreen* creator() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();

    bool m_shown = false;
    std::optional<CreatorRequest> m_request;
    // The creator, held as a widget so this header needs none of its parts.
    QPointer<QWidget> m_creator;
};

} // namespace rurevuru
