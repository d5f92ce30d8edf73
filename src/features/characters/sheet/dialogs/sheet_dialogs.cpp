/*
 * Builds the sheet page's dialogs for sharing a sheet, removing a player's access and levelling
 * up, and passes the turn dialog on to ActionFlowDialog. The three built here work alike: cancel
 * just closes, while the submit handler checks what input there is, closes the dialog and only
 * then calls the caller's function. Choices are read at the moment of the click, from the widgets
 * or from a shared string, so nothing reaches the caller before that.
 */
#include "features/characters/sheet/dialogs/sheet_dialogs.h"

#include "features/characters/turn_flow/action_flow_dialog.h"

#include "data/sheet/sheet_data.h"
#include "rules/rules.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rurevuru {
namespace {

// Stacks the children in the order given. Adding them to the layout makes them children of body,
// so they are destroyed with it.
QWidget* column(std::initializer_list<QWidget*> children, int spacing)
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return body;
}

// A small on/off switch: Qt Widgets has none.
class SmallSwitch : public QAbstractButton
{
public:
    // Being checkable makes QAbstractButton flip the state on a click and repaint, so no click
    // handler is needed here.
    SmallSwitch()
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tokens are looked up at each paint and not kept, so the next repaint uses whatever
        // colours apply then.
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? t.primary : t.input);
        // A corner radius of half the height turns the ends into half circles: 10 at the fixed
        // height of 20.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // The knob keeps 2 pixels from the top, the bottom and the end it rests at. At 36 by 20 it
        // is 16 wide, at x = 2 when off and at 36 - 2 - 16 = 18 when on.
        const qreal knob = height() - 4;
        const qreal x = isChecked() ? width() - 2 - knob : 2;
        painter.setBrush(isChecked() ? t.primaryForeground : t.background);
        painter.drawEllipse(QRectF(x, 2, knob, knob));
    }
};

// Connects only the cancel button. What proceed does differs from dialog to dialog, so the caller
// must connect it on the returned dialog; until then a click on it does nothing.
AppDialog* openPlain(QWidget* context, const QString& title, QWidget* body, QPushButton* cancel,
                     QPushButton* proceed, int width)
{
    AppDialog::Options options;
    options.actions = {cancel, proceed};
    options.closeButton = false;
    auto* dialog = new AppDialog(title, body, width, true, options);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &AppDialog::closeDialog);
    dialog->open(context);
    return dialog;
}

} // namespace

// The map has these six keys whatever the sheet holds, so a lookup of one of them finds an entry.
std::map<QString, int> sheetMulticlassScores(const SheetData& sheet)
{
    std::map<QString, int> scores;
    for (const char* key : {"str", "dex", "con", "int", "wis", "cha"})
        scores[QString::fromLatin1(key)] = sheet.abilityScore(QString::fromLatin1(key));
    return scores;
}

AppDialog*
openShareSheetDialog(QWidget* context,
                     std::function<void(const QString& identity, const QString& permission)> onShare)
{
    AppTextFieldOptions fieldOptions;
    fieldOptions.label = QStringLiteral("Username or email");
    fieldOptions.hint = QStringLiteral("player@example.com");
    fieldOptions.required = true;
    fieldOptions.autofocus = true;
    auto* field = new AppTextField(fieldOptions);
    field->setObjectName(QStringLiteral("shareIdentity"));
    // Shared because both handlers below use it after this function has returned. It starts as
    // "view", so sharing without touching the select gives view access.
    auto permission = std::make_shared<QString>(QStringLiteral("view"));
    AppSelect::Options selectOptions;
    selectOptions.label = QStringLiteral("Access");
    selectOptions.value = *permission;
    auto* access = new AppSelect({{QStringLiteral("view"), QStringLiteral("View only")},
                                  {QStringLiteral("edit"), QStringLiteral("Can edit")}},
                                 selectOptions);
    access->setObjectName(QStringLiteral("sharePermission"));
    // The select shows a pick only once setValue is called, so the handler stores the value and
    // then hands it back.
    QObject::connect(access, &AppSelect::changed, access, [access, permission](const QVariant& value) {
        *permission = value.toString();
        access->setValue(value);
    });

    AppDialog::Options options;
    options.description = QStringLiteral("Invite another registered player by username or email.");
    auto* cancel = appButton(QStringLiteral("Cancel"), {.name = QStringLiteral("shareCancel")});
    auto* share = appButton(QStringLiteral("Share"),
                            {.variant = ButtonVariant::Filled, .name = QStringLiteral("shareSubmit")});
    options.actions = {cancel, share};
    auto* dialog =
        new AppDialog(QStringLiteral("Share character"), column({field, access}, 14), 420, true, options);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &AppDialog::closeDialog);
    // dialog and field can be plain pointers, since the connection has the dialog as its context
    // and ends when the dialog is destroyed.
    QObject::connect(share, &QPushButton::clicked, dialog, [dialog, field, permission, onShare] {
        const QString identity = field->text().trimmed();
        // A blank identity leaves the dialog open and calls nothing, so the user can go on typing.
        if (identity.isEmpty())
            return;
        // The choice and the callback are copied to locals before closing, so nothing after
        // closeDialog reads the dialog, its fields or the captures. The callback comes last and
        // can open something of its own without this dialog in the way.
        const QString chosen = *permission;
        const auto callback = onShare;
        dialog->closeDialog();
        callback(identity, chosen);
    });
    dialog->open(context);
    return dialog;
}

AppDialog* openRemoveAccessDialog(QWidget* context, const QString& name, std::function<void()> onRemove)
{
    auto* text =
        new TextLabel(QStringLiteral("Remove ") + name + QStringLiteral("\u2019s access to this sheet?"),
                      TextRole::BodyMedium);
    text->setObjectName(QStringLiteral("removeAccessText"));
    text->setWordWrap(true);
    auto* cancel = appButton(QStringLiteral("Cancel"),
                             {.variant = ButtonVariant::Text, .name = QStringLiteral("removeAccessCancel")});
    auto* remove = appButton(QStringLiteral("Remove"), {.variant = ButtonVariant::Filled,
                                                        .name = QStringLiteral("removeAccessSubmit")});
    AppDialog* dialog = openPlain(context, QStringLiteral("Remove access"), text, cancel, remove, 400);
    // The order is the one of the share dialog: copy, close, call. There is no input to check, so
    // a click goes straight through.
    QObject::connect(remove, &QPushButton::clicked, dialog, [dialog, onRemove] {
        const auto callback = onRemove;
        dialog->closeDialog();
        callback();
    });
    return dialog;
}

AppDialog*
openLevelUpDialog(QWidget* context, const std::map<QString, int>& scores, bool hasClass,
                  std::function<void(bool average, const std::optional<QString>& className)> onLevelUp)
{
    auto* switchRow = new QWidget;
    auto* row = new QHBoxLayout(switchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::lg);
    auto* average = new SmallSwitch;
    average->setObjectName(QStringLiteral("levelUpAverage"));
    // On from the start, so a level-up with the switch left alone reports average as true.
    average->setChecked(true);
    row->addWidget(new TextLabel(QStringLiteral("Average HP (no roll)"), TextRole::BodyMedium), 1);
    row->addWidget(average);

    // The first entry has an empty value, which the submit handler takes as no class picked; it is
    // also the initial selection.
    QList<AppSelectOption> classes{{QString(), QStringLiteral("Same class")}};
    for (const ClassDef& def : classDefs()) {
        // Only the label gets " (prereq)". The value stays the plain class name, and allowed goes
        // along as the flag that enables the entry.
        const bool allowed = meetsMulticlass(def, scores);
        classes.append({def.name, allowed ? def.name : def.name + QStringLiteral(" (prereq)"), allowed});
    }
    AppSelect::Options selectOptions;
    selectOptions.label = QStringLiteral("Multiclass (optional)");
    selectOptions.value = QString();
    auto* select = new AppSelect(classes, selectOptions);
    select->setObjectName(QStringLiteral("levelUpClass"));
    // "Same class" raises a class the sheet already has; without one there is nothing to raise.
    auto* notice = new AppAlert(QStringLiteral("Add a class in Edit first."));
    notice->setObjectName(QStringLiteral("levelUpNoClass"));
    notice->hide();
    // A new pick hides the notice, since it spoke about the previous choice. If "Same class" is
    // submitted again without a class, the notice comes back.
    QObject::connect(select, &AppSelect::changed, select, [select, notice](const QVariant& value) {
        select->setValue(value);
        notice->hide();
    });

    auto* cancel = appButton(QStringLiteral("Cancel"),
                             {.variant = ButtonVariant::Text, .name = QStringLiteral("levelUpCancel")});
    auto* submit = appButton(QStringLiteral("Level up"),
                             {.variant = ButtonVariant::Filled, .name = QStringLiteral("levelUpSubmit")});
    AppDialog* dialog = openPlain(context, QStringLiteral("Level up"),
                                  column({notice, switchRow, select}, 14), cancel, submit, 420);
    QObject::connect(
        submit, &QPushButton::clicked, dialog, [dialog, average, select, notice, hasClass, onLevelUp] {
            const QString chosen = select->value().toString();
            // Stops before closeDialog, so the switch and the select keep their state. A picked
            // class passes even when hasClass is false, as it gives the sheet something to level.
            if (chosen.isEmpty() && !hasClass) {
                notice->show();
                return;
            }
            // Both inputs are taken from the widgets before the dialog closes and may be
            // destroyed.
            const bool byAverage = average->isChecked();
            const auto callback = onLevelUp;
            dialog->closeDialog();
            // An empty choice becomes nullopt, and a picked class is passed by its name.
            callback(byAverage, chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen));
        });
    return dialog;
}

ActionFlowDialog* showActionFlowDialog(QWidget* context, const QString& uuid, const SheetData& sheet)
{
    return ActionFlowDialog::open(context, uuid, sheet);
}

} // namespace rurevuru
