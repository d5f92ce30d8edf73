#include "features/reference/reference_screen.h"

namespace rurevuru {

ReferenceScreen::ReferenceScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : PlaceholderPage(container, std::move(route), QStringLiteral("ReferenceScreen"), {}, parent)
{
    refreshRows();
}

QList<QPair<QString, QString>> ReferenceScreen::extraValues() const
{
    QList<QPair<QString, QString>> values;
    for (const QString& key : {QStringLiteral("kind"), QStringLiteral("filter"), QStringLiteral("group"),
                               QStringLiteral("category"), QStringLiteral("uuid")})
        values.append({key, location().queryValue(key).value_or(QStringLiteral("none"))});
    return values;
}

} // namespace rurevuru

#include "moc_reference_screen.cpp"
