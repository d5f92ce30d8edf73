#pragma once

#include "ui/placeholder_page.h"

#include <optional>

namespace rurevuru {

class ActionGuildScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit ActionGuildScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // The trimmed id; none when absent or blank.
    std::optional<QString> selectedId() const;

protected:
    QList<QPair<QString, QString>> extraValues() const override;
};

} // namespace rurevuru
