#pragma once

#include "theme/text_label.h"

namespace rurevuru {

// The caption above a group of choices: 14, medium, line height 1.25.
class SettingsLabel : public TextLabel
{
    Q_OBJECT

public:
    explicit SettingsLabel(const QString& text, QWidget* parent = nullptr);
};

// A muted remark under a card's controls: 14 in mutedForeground, line height 1.4, wrapped.
class SettingsNote : public TextLabel
{
    Q_OBJECT

public:
    explicit SettingsNote(const QString& text, QWidget* parent = nullptr);
};

// Shows a settings panel's result for four seconds at the bottom of its window.
void toast(QWidget* context, const QString& message);

} // namespace rurevuru
