/*
 * Builds the side panel once and afterwards updates it in place from two entry points, one for the
 * characters and one for the open hub with its options and pins. The options live in a list model
 * owned by the panel, the pins in the row delegate, and a stacked layout switches between the list
 * and the empty text. User input only leaves as signals: the panel neither filters the options nor
 * changes a pin itself, but shows what the next show() call brings.
 */
#include "features/characters/guild/guild_panel.h"

#include "features/characters/builder/builder_card.h"
#include "features/characters/guild/guild_option_delegate.h"
#include "theme/app_tokens.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/hairline.h"

#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace rurevuru::guild {

namespace {

// Half the 6 between rows: QListView spaces every side of a row; the rows' own insets add 2.
constexpr int kRowSpacing = 2;
// Two rows stay in view when the panel shares a narrow window's height with the map.
constexpr int kMinListHeight = 112;

// The select starts without options; setCharacters() fills it later.
AppSelect* makeCharacterSelect()
{
    AppSelect::Options options;
    options.label = QStringLiteral("Character");
    options.placeholder = QStringLiteral("Catalog only");
    auto* select = new AppSelect({}, options);
    select->setObjectName(QStringLiteral("guildCharacterSelect"));
    select->setAccessibleName(QStringLiteral("Character"));
    return select;
}

QPushButton* outlined(const QString& text, ButtonSize size, IconId icon, const char* name)
{
    QPushButton* button = appButton(text, {.variant = ButtonVariant::Outlined, .size = size, .icon = icon});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// An item's id is its key in the model. The name answers the display role and meta the detail
// role, whose emptiness decides the row's height in the delegate; other roles get an invalid
// QVariant from this function.
std::unique_ptr<LiveListModel<GuildItem>> itemModel()
{
    return std::make_unique<LiveListModel<GuildItem>>(
        LiveListModel<GuildItem>::Recipe{.key = [](const GuildItem& item) { return item.id; },
                                         .same = {},
                                         .data = [](const GuildItem& item, int role) -> QVariant {
                                             if (role == Qt::DisplayRole)
                                                 return item.name;
                                             if (role == ListRowDetailRole)
                                                 return item.meta;
                                             return {};
                                         }});
}

} // namespace

GuildPanel::GuildPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guildPanel"));
    auto* card = new builder::BuilderCard;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    m_select = makeCharacterSelect();
    m_builder = outlined(QStringLiteral("Character builder"), ButtonSize::Small, IconId("hammer"),
                         "guildBuilderButton");
    m_title = new TextLabel(QString(), TextRole::BodyMedium);
    m_title->setObjectName(QStringLiteral("guildPanelTitle"));
    applyRole(m_title, TypeRole::Title);
    // Taken after applyRole(), so that only the weight differs from the role's own font.
    QFont bold = m_title->textFont();
    bold.setWeight(QFont::Bold);
    m_title->setTextFont(bold);
    m_hint = mutedText(QString(), TypeRole::Detail, QStringLiteral("guildPanelHint"));
    AppTextFieldOptions filter;
    filter.hint = QStringLiteral("Filter options…");
    m_filter = new AppTextField(filter);
    m_filter->setObjectName(QStringLiteral("guildFilter"));

    // Creates m_model, m_list, m_delegate, m_empty and m_body, so it has to run before the layout
    // takes the box and before the delegate is connected below.
    QWidget* bodyBox = buildList();

    TextLabel* footer =
        mutedText(QStringLiteral("Open Timing or Situation on the map. Or pick a weapon, spell, or "
                                 "condition to see which combat options you can take."),
                  TypeRole::Caption, QStringLiteral("guildPanelFooter"));
    m_openBuilder = outlined(QStringLiteral("Open character builder"), ButtonSize::Regular, IconId(),
                             "guildOpenBuilderButton");

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(space::lgXl, space::lgXl, space::lgXl, space::lgXl);
    column->setSpacing(0);
    column->addWidget(m_select);
    column->addSpacing(space::md);
    column->addWidget(m_builder, 0, Qt::AlignLeft);
    column->addSpacing(space::lg);
    column->addWidget(new Hairline);
    column->addSpacing(space::lg);
    column->addWidget(m_title);
    column->addSpacing(space::xs);
    column->addWidget(m_hint);
    column->addSpacing(space::md);
    column->addWidget(m_filter);
    column->addSpacing(space::md);
    // The only part with a stretch factor, so spare height goes to the list rather than to the
    // gaps and texts around it.
    column->addWidget(bodyBox, 1);
    column->addSpacing(space::md);
    column->addWidget(footer);
    column->addSpacing(space::mdLg);
    column->addWidget(m_openBuilder, 0, Qt::AlignLeft);

    // The select's value is a QVariant; one that holds nothing becomes an empty string in the
    // signal.
    connect(m_select, &AppSelect::changed, this,
            [this](const QVariant& value) { emit characterChosen(value.toString()); });
    // Both builder buttons raise the same signal, so a listener cannot tell which was clicked.
    connect(m_builder, &QPushButton::clicked, this, &GuildPanel::builderClicked);
    connect(m_openBuilder, &QPushButton::clicked, this, &GuildPanel::builderClicked);
    connect(m_filter, &AppTextField::textChanged, this, &GuildPanel::filterEdited);
    // A click or Enter on an option picks it.
    m_delegate->setRowClick(RowAction::open);
    // The row is turned into the option's id here, so listeners do not depend on row numbers,
    // which change with the filter or the hub.
    connect(m_delegate, &ListRowDelegate::rowTriggered, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit optionTapped(m_model->item(index.row()).id);
    });
}

// Defined here because the header only forward-declares LiveListModel, and unique_ptr needs the
// full type to delete it. The model goes before the child list that shows it, which Qt's item
// views cope with by letting go of a destroyed model.
GuildPanel::~GuildPanel() = default;

QWidget* GuildPanel::buildList()
{
    m_model = itemModel();
    m_list = new ListRowView;
    m_list->setObjectName(QStringLiteral("guildOptions"));
    m_delegate = new GuildOptionDelegate;
    m_list->setRowDelegate(m_delegate);
    // The view only borrows the model; setModel() does not take ownership, so m_model has to stay
    // in place while the list is in use.
    m_list->setModel(m_model.get());
    // Qt's own selection is off because the highlighted rows are the pinned ones, which the
    // delegate looks up itself.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setSpacing(kRowSpacing);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMinimumHeight(kMinListHeight);
    m_empty = mutedText(QStringLiteral("No matching options."), TypeRole::Body,
                        QStringLiteral("guildOptionsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    auto* emptyBox = new QWidget;
    (new QVBoxLayout(emptyBox))->addWidget(m_empty, 0, Qt::AlignCenter);
    auto* bodyBox = new QWidget;
    // The order of adding matters: the list becomes page 0 and the empty text page 1, the numbers
    // that show() switches by.
    m_body = new QStackedLayout(bodyBox);
    m_body->addWidget(m_list);
    m_body->addWidget(emptyBox);
    return bodyBox;
}

void GuildPanel::setCharacters(const QList<AppSelectOption>& options, const QString& value)
{
    // Compares value and label pair by pair in order, so a mere reordering counts as a change. The
    // size test comes first and keeps the loop from reading past the shorter list.
    bool same = options.size() == m_select->options().size();
    for (qsizetype i = 0; same && i < options.size(); ++i)
        same = options[i].value == m_select->options()[i].value &&
               options[i].label == m_select->options()[i].label;
    if (!same)
        m_select->setOptions(options);
    // Checked apart from the options, since the chosen character can change while the list stays
    // the same.
    if (m_select->value() != QVariant(value))
        m_select->setValue(value);
}

void GuildPanel::show(const GuildHub& hub, const std::vector<GuildItem>& items, const QSet<QString>& pinned)
{
    // Another hub's options start from their top.
    const bool otherHub = hub.id != m_hubId;
    // Stored only after the comparison above. m_hubId starts empty, so the first hub with a
    // non-empty id counts as another hub.
    m_hubId = hub.id;
    m_title->setText(hub.label);
    m_hint->setText(hub.hint);
    // Compared before setPinned() overwrites the old set, or the change would go unnoticed.
    const bool pinsChanged = m_delegate->pinned() != pinned;
    m_delegate->setPinned(pinned);
    // Catalog options always have a second line: the list then lays out without measuring
    // every row.
    const bool uniform =
        std::all_of(items.begin(), items.end(), [](const GuildItem& item) { return !item.meta.isEmpty(); });
    // Set before the new rows arrive, so that they are laid out in the right mode. One option
    // without meta makes a shorter row and turns uniform sizes off for the whole list; an empty
    // list counts as uniform.
    if (m_list->uniformItemSizes() != uniform)
        m_list->setUniformItemSizes(uniform);
    m_model->apply(items);
    // Pins are kept in the delegate and not in the model, so changing them sends no model signal
    // and the repaint has to be asked for here.
    if (pinsChanged)
        m_list->viewport()->update();
    m_body->setCurrentIndex(items.empty() ? 1 : 0);
    if (otherHub)
        m_list->scrollToTop();
}

int GuildPanel::rowOf(const QString& itemId) const
{
    // Searches the rows the model holds now, so an option that the current list leaves out gives
    // -1 even if it is pinned.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->item(row).id == itemId)
            return row;
    }
    return -1;
}

const GuildItem& GuildPanel::itemAt(int row) const
{
    // The row is passed on unchecked, so a -1 from rowOf() has to be caught before calling this.
    return m_model->item(row);
}

} // namespace rurevuru::guild

#include "moc_guild_panel.cpp"
