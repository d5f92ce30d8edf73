#include "features/sessions/session_card.h"

#include "theme/spacing.h"
#include "theme/text_label.h"

#include <QBoxLayout>

namespace rurevuru {

SessionCard::SessionCard(const QString& title, const QString& description, QWidget* body, QWidget* trailing,
                         QWidget* badge, QWidget* parent)
    : SectionCard(title, description, body, trailing, parent), m_badge(badge)
{
    if (!badge)
        return;
    // The title moves into a row of its own, with the badge beside it.
    auto* texts = qobject_cast<QBoxLayout*>(header()->layout()->itemAt(0)->layout());
    Q_ASSERT(texts != nullptr);
    const int at = texts->indexOf(titleLabel());
    texts->removeWidget(titleLabel());
    // Beside a badge the title keeps to one line; titles are a few words.
    titleLabel()->setWordWrap(false);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(space::md);
    titleRow->addWidget(titleLabel(), 0, Qt::AlignVCenter);
    titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->insertLayout(at, titleRow);
}

} // namespace rurevuru

#include "moc_session_card.cpp"
