#pragma once

#include "ui/item_table_delegate.h"
#include "widgets/app_badge.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace rurevuru {

// One row of the campaigns table, worked out once per campaign.
struct CampaignTableRow
{
    QString uuid;
    QString name;
    bool oneShot = false;
    QString owner;
    QString role;
    QString members;
    QString characters;
    QString updated;
    bool pinned = false;

    bool operator==(const CampaignTableRow&) const = default;
};

// Paints the campaigns table: position, name, the type's badge, owner, role, the counts of
// members and characters, the last change, and the row's pin (Space) and "Open" (Enter).
class CampaignsTableDelegate : public ItemTableDelegate<CampaignTableRow>
{
    Q_OBJECT

public:
    enum Column { position, name, type, owner, role, members, characters, updated, actions };
    enum Button { pin, open };

    explicit CampaignsTableDelegate(const LiveListModel<CampaignTableRow>& model, QObject* parent = nullptr);

    QList<TableButton> buttons(const QModelIndex& index) const override;
    // What a row's type badge reads, and its look.
    static QString typeText(bool oneShot);
    static AppBadgeVariant typeVariant(bool oneShot);

protected:
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    // Every row shows one of two badges: each is drawn once per theme and pixel ratio and
    // copied onto the rows.
    const QPixmap& badge(bool oneShot, const AppTokens& tokens, qreal ratio) const;

    mutable QPixmap m_badges[2];
    mutable QSize m_badgeSizes[2];
    mutable QColor m_badgeColors[4];
    mutable qreal m_badgeRatio = 0;
};

} // namespace rurevuru
