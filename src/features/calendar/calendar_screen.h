#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CalendarScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit CalendarScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // The trimmed scope; "all" when absent or blank.
    QString effectiveScope() const;

protected:
    QList<QPair<QString, QString>> extraValues() const override;
};

} // namespace rurevuru
