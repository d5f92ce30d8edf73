#pragma once

#include "widgets/section_card.h"

namespace rurevuru {

// The frame of every card on the session page: a section card whose title may carry a
// badge beside it (an AppBadge, or the small word a card shows in its place). The card
// shows or hides the badge as its owner says.
class SessionCard : public SectionCard
{
    Q_OBJECT

public:
    SessionCard(const QString& title, const QString& description, QWidget* body, QWidget* trailing = nullptr,
                QWidget* badge = nullptr, QWidget* parent = nullptr);

    QWidget* badge() const { return m_badge; }

private:
    QWidget* m_badge;
};

} // namespace rurevuru
