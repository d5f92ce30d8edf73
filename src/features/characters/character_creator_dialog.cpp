#include "features/characters/character_creator_dialog.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

QString shown(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("none");
}

} // namespace

AppDialog* showCharacterCreator(QWidget* context, StateContainer&, const CharacterCreatorOptions& options,
                                std::function<void(bool created)> onDone)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("characterCreatorBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    const QStringList lines = {
        QStringLiteral("Kind: ") +
            (options.asNpc ? QStringLiteral("NPC") : QStringLiteral("player character")),
        QStringLiteral("Race: ") + shown(options.initialRace),
        QStringLiteral("Class: ") + shown(options.initialClass),
        QStringLiteral("Background: ") + shown(options.initialBackground),
    };
    for (const QString& line : lines) {
        auto* label = new TextLabel(line, TextRole::BodyMedium);
        label->setObjectName(QStringLiteral("characterCreatorOption"));
        column->addWidget(label);
    }

    AppDialog::Options dialogOptions;
    dialogOptions.barrier = QColor::fromRgbF(0, 0, 0, 0.55);
    auto* dialog = new AppDialog(options.asNpc ? QStringLiteral("New NPC") : QStringLiteral("New character"),
                                 body, 560, true, dialogOptions);
    dialog->setObjectName(QStringLiteral("characterCreatorDialog"));
    QPointer<QWidget> guard(context);
    QObject::connect(dialog, &AppDialog::finished, context, [guard, onDone = std::move(onDone)](bool) {
        // Nothing is created yet, whichever way the dialog closed.
        if (guard && onDone)
            onDone(false);
    });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru
