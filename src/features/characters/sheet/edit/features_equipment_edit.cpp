/*
 * Edits the features text, the equipment list and the coin amounts, writing each change into the
 * features section of the sheet at once. The equipment is stored as one text with an item per
 * line, and the rows on screen stand for those lines by position. Adding and removing both read
 * the stored lines, alter that list and pass it to setEquipment, which writes it back, makes the
 * rows still missing and reports the change. A row that is to go must be dropped before that call,
 * since setEquipment only adds rows.
 */
#include "features/characters/sheet/edit/features_equipment_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/coin_grid_layout.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "features/characters/sheet/two_col.h"
#include "theme/app_tokens.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {
// Each entry is the key in the features section, the end of the field's object name and, in upper
// case, its label: "cp" gives field_cp and CP. These are string literals, so the coin handlers can
// hold the bare pointer for as long as they live.
constexpr const char* kCoins[] = {"cp", "sp", "ep", "gp", "pp"};
} // namespace

FeaturesEquipmentEdit::FeaturesEquipmentEdit(SheetData& sheet, std::function<void()> onChanged,
                                             QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TwoCol(buildFeatures(), buildEquipment()));
}

QWidget* FeaturesEquipmentEdit::buildFeatures()
{
    AppTextField* field = multiLineField(QStringLiteral("Features"),
                                         json::stringOr(json::member(sheet().features(), "features")), 6, 12);
    field->setObjectName(QStringLiteral("field_features"));
    connect(field, &AppTextField::textChanged, this, [this](const QString& text) {
        sheet().features()["features"] = text.toStdString();
        changed();
    });
    auto* section = new EditSection(QStringLiteral("Features & traits"), {}, field);
    section->setObjectName(QStringLiteral("featuresSection"));
    return section;
}

QWidget* FeaturesEquipmentEdit::buildEquipment()
{
    QPushButton* add = addEntryButton(QStringLiteral("Add item"));
    add->setObjectName(QStringLiteral("addItem"));
    connect(add, &QPushButton::clicked, this, [this] { addItem(); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = emptyListLine(QStringLiteral("No equipment items yet."));
    m_empty->setObjectName(QStringLiteral("equipmentEmpty"));
    column->addWidget(m_empty);
    // Has to exist before the loop below, because addRow places each row in this layout.
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(space::md);
    column->addLayout(m_rowColumn);
    for (const QString& item : equipmentLines())
        addRow(item);
    m_empty->setVisible(m_rows.isEmpty());
    column->addSpacing(space::lg);

    auto* coins = new QWidget;
    coins->setObjectName(QStringLiteral("coinBlock"));
    auto* grid = new CoinGridLayout(coins);
    for (const char* key : kCoins) {
        AppTextField* field = numberField(QString::fromLatin1(key).toUpper(),
                                          storedWholeNumber(json::member(sheet().features(), key), 0));
        field->setObjectName(QStringLiteral("field_") + QLatin1String(key));
        connect(field, &AppTextField::textChanged, this, [this, key](const QString& text) {
            sheet().features()[key] = parseWholeNumber(text, 0);
            changed();
        });
        grid->addWidget(field);
    }
    column->addWidget(coins);

    auto* section = new EditSection(QStringLiteral("Equipment & currency"),
                                    QStringLiteral("Add gear items with the modal."), body, add);
    section->setObjectName(QStringLiteral("equipmentSection"));
    return section;
}

QStringList FeaturesEquipmentEdit::equipmentLines() const
{
    return nonBlankLines(json::stringOr(json::member(sheet().features(), "equipment")));
}

void FeaturesEquipmentEdit::setEquipment(const QStringList& lines)
{
    // Written first, because the rows are then made from what reads back. With "Sword" shown and
    // an added text of "Rope", line feed, "Torch", three lines are stored against one row, so rows
    // 1 and 2 are made.
    sheet().features()["equipment"] = lines.join(QLatin1Char('\n')).toStdString();
    // Rows are made for the items past the shown ones: an added text may hold several lines.
    const QStringList stored = equipmentLines();
    for (qsizetype i = m_rows.size(); i < stored.size(); ++i)
        addRow(stored.at(i));
    m_empty->setVisible(m_rows.isEmpty());
    changed();
}

void FeaturesEquipmentEdit::addRow(const QString& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("equipmentRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::md);
    auto* text = new TextLabel(item, TextRole::BodySmall);
    text->setObjectName(QStringLiteral("equipmentText"));
    text->setColorToken(&AppTokens::foreground);
    text->setWordWrap(true);
    QPushButton* remove = removeEntryButton();
    remove->setObjectName(QStringLiteral("removeItem"));
    // The handler holds the row itself and not its index, since indexes shift when an earlier row
    // is removed.
    connect(remove, &QPushButton::clicked, this, [this, row] { removeRow(row); });
    line->addWidget(text, 1, Qt::AlignVCenter);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    m_rowColumn->addWidget(row);
    m_rows.append(row);
}

// The row's position tells which stored line to delete, so m_rows must keep the order of the
// lines. The row leaves m_rows before setEquipment compares the counts: of three items, removing
// the second leaves two rows for two lines, and no row is added.
void FeaturesEquipmentEdit::removeRow(QWidget* row)
{
    const int index = int(m_rows.indexOf(row));
    if (index < 0)
        return;
    QStringList items = equipmentLines();
    if (index < items.size())
        items.removeAt(index);
    m_rows.removeAt(index);
    row->hide();
    // This runs inside the click of a button that belongs to the row, so deleting the row at once
    // would destroy the sender during its own signal. Hiding it takes it out of view until the
    // event loop deletes it.
    row->deleteLater();
    setEquipment(items);
}

void FeaturesEquipmentEdit::addItem()
{
    PromptTextOptions options;
    options.hint = QStringLiteral("Backpack");
    // The answer arrives through a callback, and the form may be gone by then. The pointer turns
    // null with the form, and the callback then leaves the sheet alone, as it does for an answer
    // without a text.
    QPointer<FeaturesEquipmentEdit> self(this);
    promptText(
        this, QStringLiteral("Add item"), QStringLiteral("Item"), QStringLiteral("Add item"),
        [self](std::optional<QString> item) {
            if (!self || !item)
                return;
            // Read when the answer arrives, not when the prompt opens, so that the new item joins
            // the list as it stands then.
            QStringList items = self->equipmentLines();
            items.append(*item);
            self->setEquipment(items);
        },
        options);
}

} // namespace rurevuru

#include "moc_features_equipment_edit.cpp"
