/*
 * Shows the sheet's resource trackers as a column of label and value rows, or a placeholder text
 * when there are none. Each refresh reads the trackers anew, fits the number of rows to them and
 * rewrites every row, so it can be called after any change to the sheet.
 */
#include "features/characters/resources_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/mini_stat.h"
#include "theme/spacing.h"
#include "theme/text_label.h"

#include <QBoxLayout>

namespace rurevuru {

ResourcesCard::ResourcesCard(const SheetData& sheet, QWidget* parent)
    : SectionCard(QStringLiteral("Resources"), QString(), new QWidget, nullptr, parent, SectionStyle::Sheet),
      m_sheet(sheet), m_column(new QVBoxLayout(body())),
      m_empty(new TextLabel(QStringLiteral("No custom resources yet."), TextRole::BodyMedium))
{
    setObjectName(QStringLiteral("sheetResources"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::md);
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_column->addWidget(m_empty);
    refresh();
}

QString ResourcesCard::valueLine(const Json& tracker)
{
    // A stored "current" wins; without one it is max minus used, so max 5 and used 2 give "3 / 5".
    // The subtraction is done in 64 bits so that extreme values cannot overflow, and its result
    // may be negative: max 2 and used 3 give "-1 / 2".
    QString current;
    if (tracker.is_object() && tracker.contains("current"))
        current = sheet::readText(tracker["current"], QStringLiteral("0"));
    else
        current = QString::number(std::int64_t{sheet::readInt(sheet::at(tracker, "max"), 0)} -
                                  sheet::readInt(sheet::at(tracker, "used"), 0));
    return current + QStringLiteral(" / ") + sheet::readText(sheet::at(tracker, "max"), QStringLiteral("0"));
}

void ResourcesCard::refresh()
{
    const JsonList trackers = m_sheet.resourceTrackers();
    // Rows are matched to trackers by position and reused, so only the difference is deleted or
    // added at the end. Deleting a row also takes it out of the layout.
    while (m_stats.size() > qsizetype(trackers.size()))
        delete m_stats.takeLast();
    while (m_stats.size() < qsizetype(trackers.size())) {
        auto* stat = new MiniStat(QString(), QString());
        m_stats.append(stat);
        m_column->addWidget(stat);
    }
    for (qsizetype i = 0; i < m_stats.size(); ++i) {
        const Json& tracker = trackers.at(std::size_t(i));
        const QString name = sheet::readText(sheet::at(tracker, "name"));
        m_stats.at(i)->setLabel(name.isEmpty() ? QStringLiteral("Resource") : name);
        m_stats.at(i)->setValue(valueLine(tracker));
    }
    m_empty->setVisible(m_stats.isEmpty());
}

} // namespace rurevuru

#include "moc_resources_card.cpp"
