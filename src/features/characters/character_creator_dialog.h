#pragma once

#include "features/characters/creator/character_creator_screen_state.h"

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class CharacterCreatorScreen;
class StateContainer;

// Opens the six-step character creator over the window of context, on a 55 % black barrier,
// for a player character or (asNpc) an NPC sheet, with optional race, class and background
// picked in advance. onDone runs once the creator has closed, unless context is gone by then:
// true after Create (the new sheet is stored and the navigation to /characters/<uuid> is
// already asked for), false after Cancel or Close, none after a click on the barrier or
// Escape. The creator closes, without an answer, when context is destroyed.
CharacterCreatorScreen* showCharacterCreator(QWidget* context, StateContainer& state,
                                             const CharacterCreatorOptions& options = {},
                                             std::function<void(std::optional<bool> created)> onDone = {});

} // namespace rurevuru
