/*
 * Edits one text and passes it to a callback when the save button is clicked. The field is filled
 * once in the constructor and there is no setter, so changing the stored notes later does not
 * replace what is being typed.
 */
#include "features/campaigns/hub/sections/personal_notes_hub_body.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

PersonalNotesHubBody::PersonalNotesHubBody(const QString& text, std::function<void(QString)> onSave,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("personalNotesHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    AppTextFieldOptions options;
    options.hint = QStringLiteral("Character secrets, metagame notes…");
    options.initialValue = text;
    options.minLines = 6;
    options.maxLines = 12;
    m_field = new AppTextField(options);
    m_field->setObjectName(QStringLiteral("personalNotesField"));
    column->addWidget(m_field);
    column->addSpacing(space::md);
    auto* hint = new TextLabel(QStringLiteral("Clear the text and save to remove your personal notes."),
                               TextRole::BodyMedium);
    hint->setTextFont(roleFont(TypeRole::Detail));
    hint->setColorToken(&AppTokens::mutedForeground);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(space::lg);
    auto* save = appButton(QStringLiteral("Save personal notes"),
                           {.variant = ButtonVariant::Filled, .icon = IconId("save")});
    save->setObjectName(QStringLiteral("personalNotesSave"));
    // The callback moves into the connection, which keeps it for as long as the button and this
    // widget exist. The field is read at the click and its text is passed on without trimming or
    // an emptiness test. An empty text must get through, because the hint above promises that
    // saving it removes the notes.
    connect(save, &QPushButton::clicked, this,
            [this, onSave = std::move(onSave)] { onSave(m_field->text()); });
    column->addWidget(save, 0, Qt::AlignLeft);
}

} // namespace rurevuru

#include "moc_personal_notes_hub_body.cpp"
