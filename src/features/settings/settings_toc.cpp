/*
 * Builds the settings navigation card from settingsSections() and marks one link in it as current.
 * The constructor makes the links once and setCurrent only switches their selected state, relying
 * on link i standing for section i. A click navigates and leaves the highlight alone.
 */
#include "features/settings/settings_toc.h"

#include "features/settings/settings_sections.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/app_navigation.h"
#include "widgets/toc_link.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

SettingsToc::SettingsToc(const QString& current, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settings-toc"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    column->setSpacing(space::xs);
    for (const SettingsSection& section : settingsSections()) {
        auto* link = new TocLink(IconId(section.icon), section.label);
        link->setObjectName(QStringLiteral("settings-toc-") + section.id);
        const QString location = QStringLiteral("/settings/") + section.id;
        // The location is captured by value because it ends with this turn of the loop, long
        // before a click.
        connect(link, &TocLink::clicked, this, [this, location] { goTo(this, location); });
        column->addWidget(link);
        m_links.append(link);
    }
    setCurrent(current);
}

void SettingsToc::setCurrent(const QString& id)
{
    // Resolving the id first keeps m_current on an existing section: an empty id becomes the
    // account section's, and current() returns that one.
    m_current = settingsSectionById(id).id;
    const QList<SettingsSection>& sections = settingsSections();
    for (qsizetype i = 0; i < m_links.size(); ++i)
        m_links[i]->setSelected(sections[i].id == m_current);
}

void SettingsToc::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), kRadius, tokens.card, tokens.border);
}

} // namespace rurevuru

#include "moc_settings_toc.cpp"
