#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// Pick a card: one prompt at a time from the chosen deck, drawn with replacement.
class PickCardGameState
{
public:
    explicit PickCardGameState(RandomSource& random);

    // Picks the list to draw from; the last result goes, also when the list stays the same.
    void choose(const QString& deck);
    // Draws a prompt of the deck.
    void draw();
    // "Hook", "Twist", "NPC", and "Loot" for any other deck.
    static QString chipLabel(const QString& key);

    const QString& deck() const { return m_deck; }
    const std::optional<QString>& result() const { return m_result; }

private:
    RandomSource& m_random;
    QString m_deck = QStringLiteral("hook");
    std::optional<QString> m_result;
};

} // namespace rurevuru
