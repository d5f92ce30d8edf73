#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class ChoiceChip;
class TextLabel;

// The body of a randomizer that draws from one of a few lists: a wrap of choice chips, one
// per list, the button that draws, and the drawn text below it once there is one.
class ChoiceDrawPanel : public QWidget
{
    Q_OBJECT

public:
    struct Choice
    {
        QString key;
        QString label;
    };

    // Chips and the result are named "<prefix>-chip-<key>" and "<prefix>-result".
    ChoiceDrawPanel(const QList<Choice>& choices, const QString& prefix, QPushButton* drawButton,
                    const QFont& resultFont, qreal resultLineHeight, QWidget* parent = nullptr);

    void setOnChoose(std::function<void(const QString& key)> onChoose) { m_onChoose = std::move(onChoose); }
    void show(const QString& selected, const std::optional<QString>& result);
    ChoiceChip* chip(const QString& key) const;

private:
    QList<ChoiceChip*> m_chips;
    QStringList m_keys;
    TextLabel* m_result = nullptr;
    QWidget* m_resultBox = nullptr;
    std::function<void(const QString&)> m_onChoose;
};

} // namespace rurevuru
