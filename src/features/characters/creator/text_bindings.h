#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace rurevuru {

class AppTextField;
class CharacterCreatorScreenState;

namespace creator {

// Text fields tied each to one text of the form: an edit stores the text, a refresh shows
// the form's text in place. Edits made while refreshing are the refresh's own and ignored.
class TextBindings
{
public:
    using Member = QString CharacterCreatorScreenState::*;

    TextBindings(CharacterCreatorScreenState& state, std::function<void()> edited)
        : m_state(state), m_edited(std::move(edited))
    {}

    AppTextField* bind(AppTextField* field, Member member);
    AppTextField* bind(AppTextField* field, const std::function<QString&()>& text);
    void refresh();

private:
    struct Binding
    {
        AppTextField* field;
        std::function<QString&()> text;
    };

    CharacterCreatorScreenState& m_state;
    std::function<void()> m_edited;
    QList<Binding> m_bindings;
    bool m_refreshing = false;
};

} // namespace creator
} // namespace rurevuru
