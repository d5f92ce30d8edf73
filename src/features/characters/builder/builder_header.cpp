/*
 * Lays out the builder's heading beside its character select and buttons, and turns their use into
 * signals for the owner. It acts on none of them itself. Data comes in through setCharacters(),
 * which touches the select only where something differs.
 */
#include "features/characters/builder/builder_header.h"

#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru::builder {

namespace {

constexpr int kSelectWidth = 200;

QPushButton* smallButton(const QString& text, ButtonVariant variant, const char* name)
{
    QPushButton* button = appButton(text, {.variant = variant, .size = ButtonSize::Small});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

AppSelect::Options selectOptions()
{
    AppSelect::Options options;
    options.label = QStringLiteral("Character");
    options.placeholder = QStringLiteral("Catalog only");
    options.width = kSelectWidth;
    return options;
}

} // namespace

// Widgets are made without a parent and get one through the layouts: the actions from the wrap
// layout, the labels once their column joins the row installed on this header.
BuilderHeader::BuilderHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("builderHeader"));
    // The headline of its pair's other page, the action guild: one heading size for both.
    m_title = new TextLabel(QStringLiteral("Character builder"), TextRole::HeadlineSmall);
    TextLabel* title = m_title;
    title->setObjectName(QStringLiteral("builderTitle"));
    // Only the weight changes on a copy of the label's font, so family and size stay those of its
    // text role.
    QFont bold = title->textFont();
    bold.setWeight(QFont::Bold);
    title->setTextFont(bold);
    TextLabel* description =
        mutedText(QStringLiteral("Pick a character to map their race, class, skills, and "
                                 "gear — then preview how they look as they level up."),
                  TypeRole::Body, QStringLiteral("builderDescription"));
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(space::xs);
    text->addWidget(title);
    text->addWidget(description);

    // The select starts with no options; setCharacters() supplies them, including the entry for no
    // character.
    m_select = new AppSelect({}, selectOptions());
    m_select->setObjectName(QStringLiteral("builderCharacterSelect"));
    m_select->setAccessibleName(QStringLiteral("Character"));
    QPushButton* create =
        smallButton(QStringLiteral("New character"), ButtonVariant::Outlined, "builderNewCharacter");
    QPushButton* guild =
        smallButton(QStringLiteral("Action Guild"), ButtonVariant::Outlined, "builderActionGuild");
    m_save = smallButton(QStringLiteral("Save"), ButtonVariant::Filled, "builderSave");

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("builderHeaderActions"));
    auto* wrap = new WrapLayout(actions, space::md, space::md);
    wrap->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wrap->addWidget(m_select);
    wrap->addWidget(create);
    wrap->addWidget(guild);
    wrap->addWidget(m_save);
    actions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::xl);
    // Both halves have stretch 1, so they share spare width equally, and the actions wrap onto
    // further lines within their half.
    row->addLayout(text, 1);
    row->addWidget(actions, 1, Qt::AlignVCenter);

    // An entry whose value is empty, or an invalid QVariant, comes out as an empty string.
    connect(m_select, &AppSelect::changed, this,
            [this](const QVariant& value) { emit characterChosen(value.toString()); });
    connect(create, &QPushButton::clicked, this, &BuilderHeader::newCharacterClicked);
    connect(guild, &QPushButton::clicked, this, &BuilderHeader::actionGuildClicked);
    connect(m_save, &QPushButton::clicked, this, &BuilderHeader::saveClicked);
}

// Safe to call repeatedly with the same data: an unchanged list and value leave the select alone.
// Options are compared by value and label in order, so renaming "Ash" to "Ashe" under the same
// value replaces the list, as does a reordering.
void BuilderHeader::setCharacters(const QList<AppSelectOption>& options, const QString& value)
{
    bool same = options.size() == m_select->options().size();
    // Testing same first keeps the index in range: lists of different lengths never enter the
    // loop.
    for (qsizetype i = 0; same && i < options.size(); ++i)
        same = options[i].value == m_select->options()[i].value &&
               options[i].label == m_select->options()[i].label;
    if (!same)
        m_select->setOptions(options);
    // Set after the options, so that the value is looked for in the new list.
    if (m_select->value() != QVariant(value))
        m_select->setValue(value);
}

} // namespace rurevuru::builder

#include "moc_builder_header.cpp"
