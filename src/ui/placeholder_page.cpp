/*
 * Fills a two-column grid with the location, the route parameters named at construction and any
 * extra values, each as text. Construction and every route change go through refreshRows(), which
 * rebuilds the list of pairs first and then the grid from it, so shownValue() answers from the
 * same data as the screen.
 */
#include "ui/placeholder_page.h"

#include "theme/text_label.h"
#include "widgets/page_header.h"
#include "widgets/section_card.h"

#include <QGridLayout>
#include <QLayoutItem>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

QString optionalText(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("none");
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Matches the name against a fixed set, so an unknown name and an absent value both read "none"; a
// parameter added to PageParams needs a branch here to show.
QString routeParamText(const PageParams& params, const QString& name)
{
    if (name == QLatin1String("uuid"))
        return optionalText(params.uuid);
    if (name == QLatin1String("section"))
        return optionalText(params.section);
    if (name == QLatin1String("id"))
        return optionalText(params.id);
    if (name == QLatin1String("scope"))
        return optionalText(params.scope);
    if (name == QLatin1String("filter"))
        return optionalText(params.filter);
    if (name == QLatin1String("kind"))
        return optionalText(params.kind);
    if (name == QLatin1String("doc")) {
        if (!params.doc)
            return QStringLiteral("none");
        // Any LegalDoc value other than terms reads as "privacy".
        return *params.doc == LegalDoc::terms ? QStringLiteral("terms") : QStringLiteral("privacy");
    }
    if (name == QLatin1String("asNpc"))
        return flagText(params.asNpc);
    if (name == QLatin1String("editing"))
        return flagText(params.editing);
    return QStringLiteral("none");
}

PlaceholderPage::PlaceholderPage(StateContainer& container, PageRoute route, const QString& componentName,
                                 QStringList paramNames, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_componentName(componentName),
      m_paramNames(std::move(paramNames))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* title = new TextLabel(componentName, TextRole::HeadlineSmall);
    layout->addWidget(title);
    layout->addWidget(new PageHeader(QStringLiteral("This page is on its way.")));

    auto* body = new QWidget;
    m_grid = new QGridLayout(body);
    m_grid->setContentsMargins(20, 16, 20, 20);
    m_grid->setHorizontalSpacing(24);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnStretch(1, 1);
    layout->addWidget(
        new SectionCard(QStringLiteral("Route"), QStringLiteral("What this page was given."), body));
    layout->addStretch(1);
    // Runs only once m_grid is set, since it empties and refills that grid.
    refreshRows();
}

QString PlaceholderPage::shownValue(const QString& name) const
{
    // The first match wins: an extra value with the same name as a route parameter is shown in the
    // grid but not found here.
    for (const auto& [key, value] : m_rows) {
        if (key == name)
            return value;
    }
    return {};
}

void PlaceholderPage::routeChanged()
{
    refreshRows();
}

void PlaceholderPage::refreshRows()
{
    m_rows.clear();
    m_rows.append({QStringLiteral("location"), location().toString()});
    for (const QString& name : m_paramNames)
        m_rows.append({name, routeParamText(params(), name)});
    m_rows.append(extraValues());

    // takeAt(0) removes the first item and moves the rest down, so the loop ends on null once the
    // grid is empty. A layout item does not own its widget, so both are deleted; otherwise the old
    // labels would stay on the body under the new ones.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int row = 0;
    for (const auto& [key, value] : m_rows) {
        auto* name = new TextLabel(key, TextRole::LabelMedium);
        name->setColorToken(&AppTokens::mutedForeground);
        auto* text = new TextLabel(value, TextRole::BodyMedium);
        m_grid->addWidget(name, row, 0);
        m_grid->addWidget(text, row, 1);
        ++row;
    }
}

} // namespace rurevuru

#include "moc_placeholder_page.cpp"
