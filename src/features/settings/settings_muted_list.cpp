/*
 * Builds a bulleted list once, in the constructor, as a two-column grid with a row per item: the
 * bullet's label first, then the item's text label, which is also kept for callers to reach.
 */
#include "features/settings/settings_muted_list.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QGridLayout>

namespace rurevuru {

SettingsMutedList::SettingsMutedList(const QList<QList<TextRun>>& items, QWidget* parent) : QWidget(parent)
{
    const QFont font = roleFont(TypeRole::Body);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The gap after a bullet comes from the two spaces in its own text.
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(space::md);
    for (int row = 0; row < items.size(); ++row) {
        auto* bullet = new TextLabel(QStringLiteral("\u2022  "), TextRole::BodyMedium);
        bullet->setTextFont(font);
        bullet->setLineHeight(kLineHeight);
        bullet->setColorToken(&AppTokens::mutedForeground);
        bullet->setOverflowVisible(true);
        auto* text = new TextRunsLabel;
        text->setTextFont(font);
        text->setLineHeight(kLineHeight);
        text->setColorToken(&AppTokens::mutedForeground);
        text->setRuns(items[row]);
        text->setObjectName(QStringLiteral("settings-muted-item-%1").arg(row));
        m_items.append(text);
        // Held to the top, a bullet stays by the first line of an item taller than itself.
        grid->addWidget(bullet, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1);
    }
    grid->setColumnStretch(1, 1);
    // Every item, the last one too, keeps 8 below it.
    grid->setContentsMargins(0, 0, 0, space::md);
}

} // namespace rurevuru

#include "moc_settings_muted_list.cpp"
