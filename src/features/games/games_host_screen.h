#pragma once

#include "ui/placeholder_page.h"

#include <optional>

namespace rurevuru {

// One host for the games hub and every game: the second segment of the path, when there
// is one, is the game shown; otherwise the hub.
class GamesHostScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit GamesHostScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    std::optional<QString> gameId() const;

protected:
    QList<QPair<QString, QString>> extraValues() const override;
};

} // namespace rurevuru
