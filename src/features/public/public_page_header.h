#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace rurevuru {

class PageHeader;

// The header of a public page while nobody is signed in: a titled page header whose actions
// wrap 8 apart: the given ones, then "Login" (outlined) and "Sign up" (filled). Takes
// ownership of the actions.
PageHeader* publicPageHeader(const QString& title, const QString& description,
                             const QList<QWidget*>& actions = {});

} // namespace rurevuru
