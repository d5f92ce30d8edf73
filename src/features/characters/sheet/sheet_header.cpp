/*
 * Builds the header's widgets once in the constructor and afterwards only refills them. Each
 * control passes its click or choice on through a callback and changes nothing in the sheet
 * itself; the page answers by calling refresh() with the new state. refresh() also swaps the menu
 * for the edit buttons, which changes how much room the controls need. Both refresh() and
 * resizeEvent() therefore end in placeControls(), which decides whether the controls stand beside
 * the title or under it.
 */
#include "features/characters/sheet/sheet_header.h"

#include "data/store/models.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/favorite_star_button.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/page_helpers.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rurevuru {
namespace {

constexpr int kJumpWidth = 180;
// The least width the title must keep for the controls to stay beside it.
constexpr int kMinTitleWidth = 260;

// Icons on text buttons are pictures, so they are drawn again in the new colours when
// the theme changes.
void setThemedIcon(QPushButton* button, IconId icon, bool filled)
{
    const ButtonVariant variant = filled ? ButtonVariant::Filled : ButtonVariant::Outlined;
    // Everything is captured by value, because the function runs again long after setThemedIcon()
    // has returned.
    const auto paint = [button, icon, variant] {
        paintButtonIcon(button, variant, icon, Icons::kDefaultSize);
    };
    paint();
    // The button is the context of the connection, so the connection ends when the button is
    // destroyed and paint never meets a dead pointer.
    if (ThemeController* theme = ThemeController::instance())
        QObject::connect(theme, &ThemeController::themeChanged, button, paint);
}

// Lower controls sit in the middle of the 36-high line of the header's controls.
QWidget* centredInLine(QWidget* control)
{
    auto* slot = new QWidget;
    slot->setFixedHeight(AppSelect::kTriggerHeight);
    auto* column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    // The alignment lets the control keep its own height inside the slot instead of being
    // stretched to fill it.
    column->addWidget(control, 0, Qt::AlignVCenter);
    return slot;
}

} // namespace

QList<AppMenuAction> sheetMenuActions(int level, bool playMode, bool isNpc)
{
    // The first string of each entry is its id. The menu button hands that id to onMenu, so
    // changing one here means changing the page's handling of it too.
    QList<AppMenuAction> actions{
        {QStringLiteral("arrange"), QStringLiteral("Arrange"), IconId("layout-list")},
        {QStringLiteral("play"), playMode ? QStringLiteral("Play mode on") : QStringLiteral("Play mode"),
         IconId("play")},
        {QStringLiteral("actions"), QStringLiteral("Actions"), IconId("list-checks")},
        {QStringLiteral("builder"), QStringLiteral("Character builder"), IconId("hammer")},
        {QStringLiteral("guild"), QStringLiteral("Action Guild"), IconId("swords")},
    };
    // A sheet at level 19 still gets this entry; from level 20 on it is left out.
    if (level < 20)
        actions.append({QStringLiteral("level"), QStringLiteral("Level up"), IconId("trending-up")});
    actions.append({QStringLiteral("edit"), QStringLiteral("Edit sheet"), IconId("pencil"), true});
    actions.append({QStringLiteral("share"), QStringLiteral("Share"), IconId("share-2"), false, true});
    actions.append({QStringLiteral("all"),
                    isNpc ? QStringLiteral("All NPCs") : QStringLiteral("All characters"), IconId("users")});
    return actions;
}

SheetHeader::SheetHeader(SheetHeaderCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)),
      m_title(new TextLabel(QString(), TextRole::HeadlineSmall)),
      m_mode(new TextLabel(QString(), TextRole::BodySmall)), m_favorite(new FavoriteStarButton),
      m_pin(new PinToggleButton(false)),
      m_menu(new AppMenuButton(QStringLiteral("Menu"), IconId(IconName::menu), {}))
{
    setObjectName(QStringLiteral("sheetHeader"));
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setTextFont(roleFont(TypeRole::Headline));
    m_title->setLineHeight(1.33);
    m_title->setWordWrap(true);
    m_mode->setObjectName(QStringLiteral("sheetModeText"));
    m_mode->setColorToken(&AppTokens::mutedForeground);
    m_mode->setWordWrap(true);

    AppSelect::Options options;
    options.placeholder = QStringLiteral("Choose a section");
    options.width = kJumpWidth;
    m_jump = new AppSelect({}, options);
    m_jump->setObjectName(QStringLiteral("sheetJump"));
    connect(m_jump, &AppSelect::changed, this, [this](const QVariant& value) {
        // The jump callback may be left unset; the choice then has no effect outside the select.
        if (m_callbacks.onJump)
            m_callbacks.onJump(value.toString());
    });

    // The mode text sits centred beside the 36-high choice, or above it when narrow.
    auto* modeBox = new QWidget;
    auto* modeColumn = new QVBoxLayout(modeBox);
    modeColumn->setContentsMargins(0, 0, 0, 0);
    // The equal stretches above and below centre the text within the box.
    modeColumn->addStretch(1);
    modeColumn->addWidget(m_mode);
    modeColumn->addStretch(1);
    // A minimum rather than a fixed height, so the box can grow when the mode text wraps onto more
    // lines.
    modeBox->setMinimumHeight(AppSelect::kTriggerHeight);
    auto* line = new WrapLayout(nullptr, space::md, space::md);
    line->addWidget(modeBox);
    line->addWidget(m_jump);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::md);
    texts->addWidget(m_title);
    texts->addLayout(line);

    m_favorite->setObjectName(QStringLiteral("sheetFavorite"));
    m_pin->setObjectName(QStringLiteral("sheetPin"));
    m_menu->setObjectName(QStringLiteral("sheetMenu"));
    // This callback and those connected below are called without a test, so each must be set
    // before its control is used.
    connect(m_favorite, &QAbstractButton::clicked, this, [this] { m_callbacks.onFavorite(); });
    connect(m_pin, &QAbstractButton::clicked, this, [this] { m_callbacks.onPin(); });
    connect(m_menu, &AppMenuButton::actionSelected, this,
            [this](const QString& id) { m_callbacks.onMenu(id); });

    QPushButton* actions =
        makeButton(QStringLiteral("sheetEditActions"), QStringLiteral("Actions"), false, "list-checks");
    QPushButton* arrange =
        makeButton(QStringLiteral("sheetEditArrange"), QStringLiteral("Arrange"), false, "layout-list");
    setButtonSize(actions, ButtonSize::Small);
    setButtonSize(arrange, ButtonSize::Small);
    QPushButton* save =
        makeButton(QStringLiteral("sheetSave"), QStringLiteral("Save changes"), true, nullptr);
    QPushButton* cancel = makeButton(QStringLiteral("sheetCancel"), QStringLiteral("Cancel"), false, nullptr);
    // The order in this list is also the order in which the buttons appear in the row.
    m_editButtons = {actions, arrange, save, cancel};
    connect(actions, &QPushButton::clicked, this, [this] { m_callbacks.onActions(); });
    connect(arrange, &QPushButton::clicked, this, [this] { m_callbacks.onArrange(); });
    connect(save, &QPushButton::clicked, this, [this] { m_callbacks.onSave(); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_callbacks.onCancel(); });

    // The controls wrap when even a line of their own is too narrow for them.
    m_controls = new QWidget;
    auto* controls = new WrapLayout(m_controls, space::md, space::md);
    controls->addWidget(m_favorite);
    controls->addWidget(centredInLine(m_pin));
    controls->addWidget(m_menu);
    for (QPushButton* button : m_editButtons) {
        QWidget* slot = centredInLine(button);
        // The header starts in view mode. The slot is hidden rather than the button inside it,
        // since an empty slot would still take its fixed height and a place in the row. refresh()
        // shows and hides the same slots.
        slot->hide();
        m_editSlots.append(slot);
        controls->addWidget(slot);
    }

    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(space::lg);
    // The texts take all the stretch, so spare width goes to the title and not to the controls.
    m_row->addLayout(texts, 1);
    m_row->addWidget(m_controls, 0, Qt::AlignTop);
}

// The controls stand beside the title while the title keeps a readable width, and go
// under it on a narrow page instead of being squeezed.
void SheetHeader::placeControls()
{
    // The hint follows whichever controls are visible now. With controls 300 wide, they stay
    // beside the title from a header width of 560 plus the row's spacing.
    const int controlsWidth = m_controls->sizeHint().width();
    const bool beside = width() >= controlsWidth + m_row->spacing() + kMinTitleWidth;
    // Beside the title the controls keep to one line.
    m_controls->setMinimumWidth(beside ? controlsWidth : 0);
    const QBoxLayout::Direction direction = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The minimum width above is set even when the direction stays, because the controls can
    // change their width without moving.
    if (m_row->direction() == direction)
        return;
    m_row->setDirection(direction);
    // Under the title the controls also need a left alignment, so that they start at the same edge
    // as the text.
    m_row->setAlignment(m_controls, beside ? Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
}

void SheetHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Set before placing, so that later refresh() calls may place the controls too.
    m_sized = true;
    placeControls();
}

QPushButton* SheetHeader::makeButton(const QString& name, const QString& text, bool filled, const char* icon)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    setButtonVariant(button, filled ? ButtonVariant::Filled : ButtonVariant::Outlined);
    // A button without an icon needs no repainting on a theme change, so it gets no connection.
    if (icon != nullptr)
        setThemedIcon(button, IconId(icon), filled);
    return button;
}

void SheetHeader::refresh(const SheetData& sheet, const Character& character, bool playMode, bool editing,
                          bool pinned, const QList<JumpTarget>& jumpTargets)
{
    m_title->setText(sheetTitle(sheet, character));
    m_mode->setText(editing ? QStringLiteral("Editing character sheet \u2014 save to keep changes.")
                            : QStringLiteral("Viewing character sheet. Jump to"));
    // The options are replaced only when the targets differ, so an ordinary refresh leaves the
    // select as it is.
    if (jumpTargets != m_targets) {
        m_targets = jumpTargets;
        QList<AppSelectOption> options;
        for (const JumpTarget& target : jumpTargets)
            options.append({target.id, target.label});
        m_jump->setOptions(options);
    }
    m_favorite->setFavorite(character.isFavorite);
    m_pin->setPinned(pinned);
    // The entries depend on the level, the play mode and the kind of character, so they are made
    // anew on each refresh.
    m_menu->setActions(sheetMenuActions(sheet.level(), playMode, character.isNpc));
    m_menu->setVisible(!editing);
    for (QWidget* slot : m_editSlots)
        slot->setVisible(editing);
    // Entering or leaving edit mode changes the controls' width while the header's own may stay
    // the same, so no resize event can be relied on. Before the first resize this is skipped, and
    // resizeEvent() does the placing.
    if (m_sized)
        placeControls();
}

} // namespace rurevuru

#include "moc_sheet_header.cpp"
