/*
 * Lays out one pill per source option in a row and reports clicks by key. The pills do not mark
 * themselves: the choice shows once the owner answers changed with setValue.
 */
#include "features/characters/creator/source_pills.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/source_pill.h"
#include "theme/spacing.h"

#include <QHBoxLayout>

namespace rurevuru::creator {

SourcePills::SourcePills(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    for (const CreatorSource& option : sourceOptions()) {
        auto* pill = new SourcePill(option.key, option.label);
        pill->setObjectName(QStringLiteral("creatorSource_") + option.key);
        // With the width hint ignored and equal stretch, long and short labels get the same width.
        pill->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(pill, 1);
        m_pills.append(pill);
        connect(pill, &QAbstractButton::clicked, this, [this, key = option.key] { emit changed(key); });
    }
}

void SourcePills::setValue(const QString& key)
{
    // A key without a pill is still kept as the value, and leaves no pill chosen.
    m_value = key;
    for (SourcePill* pill : m_pills)
        pill->setChosen(pill->key() == key);
}

SourcePill* SourcePills::pill(const QString& key) const
{
    for (SourcePill* pill : m_pills) {
        if (pill->key() == key)
            return pill;
    }
    return nullptr;
}

} // namespace rurevuru::creator

#include "moc_source_pills.cpp"
