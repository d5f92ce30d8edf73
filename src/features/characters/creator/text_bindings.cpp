/*
 * Connects fields to texts through getters that return a reference, used both to store typing and
 * to show the form.
 */
#include "features/characters/creator/text_bindings.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/creator_controls.h"
#include "widgets/app_text_field.h"

namespace rurevuru::creator {

AppTextField* TextBindings::bind(AppTextField* field, Member member)
{
    CharacterCreatorScreenState* state = &m_state;
    return bind(field, [state, member]() -> QString& { return state->*member; });
}

AppTextField* TextBindings::bind(AppTextField* field, const std::function<QString&()>& text)
{
    m_bindings.append({field, text});
    // The handler uses this object, so it must stay in place while a bound field can emit.
    QObject::connect(field, &AppTextField::textChanged, field, [this, text](const QString& typed) {
        if (m_refreshing)
            return;
        text() = typed;
        if (m_edited)
            m_edited();
    });
    return field;
}

void TextBindings::refresh()
{
    // Showing a text can fire textChanged; the flag stops it from being stored and reported as an
    // edit.
    m_refreshing = true;
    for (const Binding& binding : m_bindings)
        showText(binding.field, binding.text());
    m_refreshing = false;
}

} // namespace rurevuru::creator
