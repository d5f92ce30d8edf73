/*
 * Builds the body of the "Add resource" dialog, a name field, two number fields and a select, and
 * hands it to openPrompt for the frame and the buttons. The fields are read just once, in the
 * callback that runs when the dialog finishes, while the select's choice is kept apart in a shared
 * string. That callback turns the outcome into a single call of done, with a draft or with
 * nothing.
 */
#include "features/characters/sheet/dialogs/prompt_resource.h"

#include "features/characters/sheet/dialogs/prompt_text.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>

#include <memory>

namespace rurevuru {

namespace {

constexpr int kContentWidth = 420;
constexpr int kGap = 12;

// One flag decides three options: a numeric field is neither required nor focused, a text field is
// both. Here only the name is made with numeric false, so it alone asks for the focus.
AppTextField* field(const QString& label, const QString& initial, bool numeric, const QString& name)
{
    AppTextFieldOptions options;
    options.label = label;
    options.initialValue = initial;
    options.numeric = numeric;
    options.required = !numeric;
    options.autofocus = !numeric;
    auto* input = new AppTextField(options);
    input->setObjectName(name);
    return input;
}

} // namespace

AppDialog* promptResource(QWidget* context, std::function<void(std::optional<ResourceDraft>)> done)
{
    auto* content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    auto* name = field(QStringLiteral("Name"), QString(), false, QStringLiteral("resourceName"));
    column->addWidget(name);
    auto* numbers = new QHBoxLayout;
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(kGap);
    auto* current =
        field(QStringLiteral("Current"), QStringLiteral("0"), true, QStringLiteral("resourceCurrent"));
    auto* max = field(QStringLiteral("Max"), QStringLiteral("1"), true, QStringLiteral("resourceMax"));
    numbers->addWidget(current, 1);
    numbers->addWidget(max, 1);
    column->addLayout(numbers);

    // The choice lives as long as the dialog: the select only shows what it is given.
    auto reset = std::make_shared<QString>(QStringLiteral("long"));
    AppSelect::Options settings;
    settings.label = QStringLiteral("Resets on");
    settings.value = *reset;
    auto* select = new AppSelect({{QStringLiteral("short"), QStringLiteral("Short rest")},
                                  {QStringLiteral("long"), QStringLiteral("Long rest")},
                                  {QStringLiteral("none"), QStringLiteral("Manual")}},
                                 settings);
    select->setObjectName(QStringLiteral("resourceReset"));
    // A pick goes to the shared string first and is then given back to the select. An invalid
    // value leaves both as they were.
    QObject::connect(select, &AppSelect::changed, select, [select, reset](const QVariant& value) {
        if (!value.isValid())
            return;
        *reset = value.toString();
        select->setValue(*reset);
    });
    column->addWidget(select);

    PromptFrame frame;
    frame.title = QStringLiteral("Add resource");
    frame.confirmLabel = QStringLiteral("Add resource");
    frame.closeButton = false;
    frame.dialogName = QStringLiteral("resourceDialog");
    frame.cancelName = QStringLiteral("resourceCancel");
    frame.confirmName = QStringLiteral("resourceConfirm");
    // The callback may run after the fields are destroyed; a QPointer is null by then, and read
    // gives an empty text for it.
    QPointer<AppTextField> nameInput(name), currentInput(current), maxInput(max);
    return openPrompt(
        context, content, kContentWidth, frame,
        [nameInput, currentInput, maxInput, reset, done = std::move(done)](bool confirmed) {
            const auto read = [](const QPointer<AppTextField>& input) {
                return input ? input->text().trimmed() : QString();
            };
            // The numbers stay texts, neither parsed nor checked: a cleared "Max" gives an empty
            // max and the draft is still sent, as only the name is tested.
            const ResourceDraft draft{read(nameInput), read(currentInput), read(maxInput), *reset};
            if (confirmed && !draft.name.isEmpty())
                done(draft);
            else
                done(std::nullopt);
        });
}

} // namespace rurevuru
