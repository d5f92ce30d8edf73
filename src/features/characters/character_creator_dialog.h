#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class AppDialog;
class StateContainer;

// What the creator starts from.
struct CharacterCreatorOptions
{
    bool asNpc = false;
    std::optional<QString> initialRace;
    std::optional<QString> initialClass;
    std::optional<QString> initialBackground;
};

// Opens the character creator over the window of context, on a 55 % black barrier.
// onDone gets whether a character was created, once the dialog has closed, unless context
// is gone by then. For now the dialog only shows what it was asked for and creates nothing.
AppDialog* showCharacterCreator(QWidget* context, StateContainer& state,
                                const CharacterCreatorOptions& options = {},
                                std::function<void(bool created)> onDone = {});

} // namespace rurevuru
