#pragma once

#include "features/characters/builder/builder_option_delegate.h"

#include <QSet>

namespace rurevuru::guild {

// The guild panel's option rows: the builder's painted rows, with every pinned option of
// the hub highlighted, and no second line for an option without one.
class GuildOptionDelegate : public builder::BuilderOptionDelegate
{
    Q_OBJECT

public:
    using BuilderOptionDelegate::BuilderOptionDelegate;

    void setPinned(const QSet<QString>& pinned) { m_pinned = pinned; }
    const QSet<QString>& pinned() const { return m_pinned; }

protected:
    bool picked(const QModelIndex& index) const override;
    int contentHeight(const QModelIndex& index, int width) const override;

private:
    QSet<QString> m_pinned;
};

} // namespace rurevuru::guild
