#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// Name generator: one name at a time of the chosen kind, drawn with replacement.
class NameGeneratorGameState
{
public:
    explicit NameGeneratorGameState(RandomSource& random);

    // Picks the list to draw from; the last result goes, also when the list stays the same.
    void choose(const QString& kind);
    // Draws a name of the kind.
    void generate();
    // The key with its first letter in capitals ("Npc").
    static QString chipLabel(const QString& key);

    const QString& kind() const { return m_kind; }
    const std::optional<QString>& result() const { return m_result; }

private:
    RandomSource& m_random;
    QString m_kind = QStringLiteral("tavern");
    std::optional<QString> m_result;
};

} // namespace rurevuru
