/*
 * Lists the sheet's resource trackers as rows of label and value, or one muted line when there are
 * none. refresh() hands the trackers to m_stats, whose update step reads the name from the JSON
 * and gets the amounts from valueLine().
 */
#include "features/characters/sheet/view/resources_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/mini_stat.h"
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
    m_stats = std::make_unique<KeyedRowList<Json, MiniStat>>(
        m_column,
        KeyedRowList<Json, MiniStat>::Recipe{
            .key = {},
            .make = [](const Json&, int) { return new MiniStat(QString(), QString()); },
            .update =
                [](MiniStat* stat, const Json& tracker) {
                    const QString name = sheet::readText(sheet::at(tracker, "name"));
                    // A tracker with an empty name still gets a label.
                    stat->setLabel(name.isEmpty() ? QStringLiteral("Resource") : name);
                    stat->setValue(valueLine(tracker));
                },
            .leave = {},
            .same = {},
        },
        1);
    m_stats->setEmptyState(m_empty);
    refresh();
}

QString ResourcesCard::valueLine(const Json& tracker)
{
    // A stored "current" wins even if it disagrees with max and used. Without it, max 5 and used 2
    // give "3 / 5"; nothing is clamped, so max 3 and used 5 give "-2 / 3". The subtraction is done
    // in 64 bits to keep extreme values from overflowing an int.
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
    m_stats->apply(m_sheet.resourceTrackers());
}

} // namespace rurevuru

#include "moc_resources_card.cpp"
