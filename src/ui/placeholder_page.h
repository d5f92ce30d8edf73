#pragma once

#include "ui/route_page.h"

#include <QList>
#include <QPair>
#include <QStringList>

class QGridLayout;

namespace rurevuru {

class TextLabel;

// A page that is not built yet: its component name and the parameters it received, so
// that every route already leads somewhere recognisable.
class PlaceholderPage : public RoutePage
{
    Q_OBJECT

public:
    // paramNames: the parameters the route passes this page ("uuid", "asNpc", ...). A page
    // that adds extraValues calls refreshRows() at the end of its own constructor, since
    // the base's constructor cannot reach the override.
    PlaceholderPage(StateContainer& container, PageRoute route, const QString& componentName,
                    QStringList paramNames, QWidget* parent = nullptr);

    QString componentName() const { return m_componentName; }
    // The rows shown, as (name, value) pairs.
    const QList<QPair<QString, QString>>& shownValues() const { return m_rows; }
    // The text of one shown row; empty when there is no such row.
    QString shownValue(const QString& name) const;

protected:
    void routeChanged() override;
    // What the page makes of its location beyond the route's parameters.
    virtual QList<QPair<QString, QString>> extraValues() const { return {}; }
    // Shows the rows again (for pages that learn something later than routeChanged).
    void refreshRows();

private:
    QString m_componentName;
    QStringList m_paramNames;
    QList<QPair<QString, QString>> m_rows;
    QGridLayout* m_grid;
};

// The text of one route parameter ("none" when absent, "true"/"false" for flags).
QString routeParamText(const PageParams& params, const QString& name);

} // namespace rurevuru
