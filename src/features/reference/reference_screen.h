#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

// Reads its filters from the location on every build.
class ReferenceScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit ReferenceScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

protected:
    QList<QPair<QString, QString>> extraValues() const override;
};

} // namespace rurevuru
