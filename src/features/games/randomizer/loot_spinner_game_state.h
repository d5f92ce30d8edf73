#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// Loot spinner: one find at a time of the chosen tier, drawn with replacement.
class LootSpinnerGameState
{
public:
    explicit LootSpinnerGameState(RandomSource& random);

    // Picks the list to draw from; the last result goes, also when the list stays the same.
    void choose(const QString& tier);
    // Draws loot of the tier.
    void spin();
    // The key with its first letter in capitals.
    static QString chipLabel(const QString& key);

    const QString& tier() const { return m_tier; }
    const std::optional<QString>& result() const { return m_result; }

private:
    RandomSource& m_random;
    QString m_tier = QStringLiteral("common");
    std::optional<QString> m_result;
};

} // namespace rurevuru
