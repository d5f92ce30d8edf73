#pragma once

#include <QMap>
#include <QWidget>

class QAbstractButton;

namespace rurevuru {

class AppTextField;
class CharacterCreatorScreenState;
class RandomSource;
class TextLabel;

namespace creator {

// Step 2: the six ability scores, typed or rolled (four dice, the lowest dropped).
class AbilitiesStep : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardWidth = 190;

    AbilitiesStep(CharacterCreatorScreenState& state, RandomSource& random, QWidget* parent = nullptr);

    void refresh();

signals:
    void edited();

private:
    QWidget* rollBox();
    QWidget* abilityCard(const QString& key, const QString& label);

    CharacterCreatorScreenState& m_state;
    RandomSource& m_random;
    QMap<QString, AppTextField*> m_fields;
    QMap<QString, TextLabel*> m_modifiers;
    bool m_refreshing = false;
};

} // namespace creator
} // namespace rurevuru
