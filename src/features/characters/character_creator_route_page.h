#pragma once

#include "ui/placeholder_page.h"

#include <optional>

namespace rurevuru {

// What the creator is opened with, read from the location after the page's first frame.
struct CreatorRequest
{
    bool asNpc = false;
    std::optional<QString> race;
    std::optional<QString> characterClass;
    std::optional<QString> background;
};

class CharacterCreatorRoutePage : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit CharacterCreatorRoutePage(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // Nothing until the first frame has been shown.
    const std::optional<CreatorRequest>& creatorRequest() const { return m_request; }
    // Where the page goes when the creator closes.
    QString closeLocation() const;

protected:
    void showEvent(QShowEvent* event) override;
    QList<QPair<QString, QString>> extraValues() const override;

private:
    void readRequest();

    bool m_shown = false;
    std::optional<CreatorRequest> m_request;
};

} // namespace rurevuru
