/*
 * Widgets for one row of a table of characters: a star mark, a one-line text cell, a favourite
 * toggle and the row's strip of buttons. The strip keeps a copy of the character it was last
 * given, and a button press only emits a signal carrying that copy. The toggle's star therefore
 * changes when setCharacter hands in the new state, not on the press itself. Colours are looked up
 * while painting, so a repaint is enough to pick up other ones.
 */
#include "features/characters/list/characters_table_cells.h"

#include "theme/icons.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/page_helpers.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/star_path.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace rurevuru::characterlist {

namespace {

constexpr int kBarWidth = 3;

} // namespace

FavoriteMark::FavoriteMark(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
}

void FavoriteMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tone = favoriteTone(this);
    painter.setPen(QPen(tone, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(tone);
    // The star gets 12 of the widget's 14 pixels, because the 1-pixel pen is centred on the path
    // and reaches half a pixel beyond it.
    painter.drawPath(starPath(QRectF(rect()).center(), kSize - 2, 0.6));
}

BodyCell::BodyCell(const QString& text, const Options& options, QWidget* parent)
    : QWidget(parent), m_label(new TextLabel(text, TextRole::BodyMedium)), m_bar(options.bar)
{
    applyRole(m_label, options.emphasized ? TypeRole::Label : TypeRole::Body);
    m_label->setColorToken(options.muted ? &AppTokens::mutedForeground : &AppTokens::foreground);
    m_label->setWordWrap(false);
    m_label->setMaxLines(1);
    m_label->setToolTipWhenCut(true);
    auto* layout = new QHBoxLayout(this);
    // The margin is taken off both sides: a cell 100 pixels wide leaves 84 for icon and text when
    // compact, 68 otherwise.
    const int side = options.compact ? 8 : 16;
    layout->setContentsMargins(side, 10, side, 10);
    layout->setSpacing(6);
    // Adding the icon to the layout makes the cell its parent, which is how the cell comes to own
    // it.
    if (options.icon)
        layout->addWidget(options.icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_label, 1, Qt::AlignVCenter);
}

void BodyCell::setText(const QString& text)
{
    m_label->setText(text);
}

// Has a visible effect only on a cell made with Options::bar. Elsewhere the flag is stored and
// barShown() reports it, but paintEvent draws nothing.
void BodyCell::setBarShown(bool shown)
{
    if (shown == m_barShown)
        return;
    m_barShown = shown;
    update();
}

void BodyCell::paintEvent(QPaintEvent*)
{
    if (!m_bar || !m_barShown)
        return;
    QPainter painter(this);
    // The bar lies inside the left margin, 3 pixels of at least 8, so it takes no room from the
    // icon or the text.
    painter.fillRect(QRect(0, 0, kBarWidth, height()), favoriteTone(this));
}

FavoriteToggle::FavoriteToggle(QWidget* parent) : PaintedButton(parent)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_favorite = true; // so that the first call below sets the tooltip
    setFavorite(false);
}

void FavoriteToggle::setFavorite(bool favorite)
{
    // An unchanged value costs no repaint. This is also why the constructor has to start from the
    // opposite value.
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    // The words say what a press will do, not the present state, and serve as the accessible name
    // too.
    setToolTip(favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"));
    setAccessibleName(toolTip());
    update();
}

void FavoriteToggle::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The button's fill goes down first so that either star is drawn over it.
    paintFill(painter, tokens, isActive());
    if (m_favorite) {
        const QColor tone = glyphColor(favoriteTone(this));
        painter.setPen(QPen(tone, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(tone);
        painter.drawPath(starPath(QRectF(rect()).center(), 15, 0.6));
        return;
    }
    Icons::paint(painter, QRectF(rect()), IconId("star"), glyphColor(tokens.mutedForeground), 16);
}

// The uuid only goes into the buttons' object names, which tell the same button apart from row to
// row. The buttons are made without a parent and get this widget as theirs when the layout takes
// them.
RowActions::RowActions(const QString& uuid, QWidget* parent)
    : QWidget(parent), m_favorite(new FavoriteToggle), m_pin(new PinToggleButton(false))
{
    m_favorite->setObjectName(QStringLiteral("favorite-") + uuid);
    m_pin->setObjectName(QStringLiteral("pin-") + uuid);
    auto* open = appButton(QStringLiteral("Open"), {.size = ButtonSize::Small});
    open->setObjectName(QStringLiteral("open-") + uuid);
    auto* edit =
        appButton(QStringLiteral("Edit"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    edit->setObjectName(QStringLiteral("edit-") + uuid);
    auto* archive =
        appButton(QStringLiteral("Archive"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    archive->setObjectName(QStringLiteral("archive-") + uuid);

    // The lambdas read m_character at the moment of the press, so they need no reconnecting when
    // setCharacter replaces it.
    connect(m_favorite, &QAbstractButton::clicked, this, [this] { emit favoriteClicked(m_character); });
    connect(m_pin, &QAbstractButton::clicked, this, [this] { emit pinClicked(m_character); });
    connect(open, &QPushButton::clicked, this, [this] { emit openClicked(m_character); });
    // "Edit" emits the same signal as "Open", so a listener can't tell the two apart.
    connect(edit, &QPushButton::clicked, this, [this] { emit openClicked(m_character); });
    connect(archive, &QPushButton::clicked, this, [this] { emit archiveClicked(m_character); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 12, 6);
    layout->setSpacing(2);
    for (QWidget* child : QList<QWidget*>{m_favorite, m_pin, open, edit, archive})
        layout->addWidget(child, 0, Qt::AlignVCenter);
    // The stretch takes up spare width and keeps the buttons together at the left.
    layout->addStretch(1);
}

// Until the first call the signals carry a default-constructed Character. Later calls should be
// for the same uuid, since the object names stay as the constructor set them.
void RowActions::setCharacter(const Character& character, bool pinned)
{
    m_character = character;
    m_pinned = pinned;
    m_favorite->setFavorite(character.isFavorite);
    m_pin->setPinned(pinned);
}

} // namespace rurevuru::characterlist

#include "moc_characters_table_cells.cpp"
