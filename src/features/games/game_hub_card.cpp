#include "features/games/game_hub_card.h"

#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

namespace rurevuru {

namespace {

constexpr int kPadding = space::lg;
constexpr int kGap = space::lg;
constexpr int kChevron = 16;
constexpr char32_t kChevronGlyph = 57455; // chevron-right
constexpr int kDescriptionLines = 2;
// How far a line's fit may stray from its natural width (a glyph's bearing at its end), in
// pixels: within it, whether a text fits a width is asked of a layout at that width.
constexpr qreal kBreakSlack = 2;

constexpr TypeRole kTitleRole = TypeRole::Strong;
constexpr TypeRole kDescriptionRole = TypeRole::Caption;
// Wide enough for any of a card's texts on one line.
constexpr int kWholeLine = 1 << 20;

// A line's box in a role: its size times its line height.
qreal lineBox(const QFont& font, TypeRole role)
{
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return size * typeStyle(role).lineHeight;
}

// The height of a block of lines, as a text label of the role takes it: the first line at
// least as tall as the font.
int blockHeight(const QFont& font, TypeRole role, qsizetype lines)
{
    const qreal box = lineBox(font, role);
    return int(std::ceil(qreal(lines - 1) * box + std::max(box, QFontMetricsF(font).height())));
}

// A text broken into lines at a width as a wrapping text label breaks it, its glyphs shaped
// once: the grid asks whether the description reads whole and how tall it is at a few widths,
// and the card paints the lines at the one it gets, drawing the glyphs shaped for the break.
// Kept across cards (a hub made again finds its texts laid out), bounded and emptied whole.
struct LaidOutText
{
    std::shared_ptr<QTextLayout> layout;
    int lines = 0;
};

struct LaidOutKey
{
    QString text;
    QFont font;
    int width = 0;

    bool operator==(const LaidOutKey& other) const
    {
        return width == other.width && text == other.text && font == other.font;
    }
};

size_t qHash(const LaidOutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width);
}

constexpr qsizetype kKeptLayouts = 512;

LaidOutText laidOut(const QString& text, const QFont& font, int width)
{
    // Never destroyed: its layouts hold font engines that are gone once the application is.
    static auto& kept = *new QHash<LaidOutKey, LaidOutText>;
    LaidOutKey key{text, font, width};
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return *found;
    auto layout = std::make_shared<QTextLayout>(text, font);
    // The glyphs stay with the lines, for painting.
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    while (true) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
    }
    layout->endLayout();
    LaidOutText made{layout, std::max(1, layout->lineCount())};
    if (kept.size() >= kKeptLayouts)
        kept.clear();
    kept.insert(std::move(key), made);
    return made;
}

qreal firstBaseline(const QFontMetricsF& metrics, qreal box)
{
    const qreal lead = std::max<qreal>(0, (metrics.height() - box) / 2);
    return lead + (box - metrics.height()) / 2 + metrics.ascent();
}

// Draws a laid-out line with its top-left corner's baseline where a text label puts it.
void drawLine(QPainter& painter, const QTextLine& line, const QPointF& baseline)
{
    const QPointF offset(baseline.x() - line.x(), baseline.y() - line.y() - line.ascent());
    const QList<QGlyphRun> runs = line.glyphRuns();
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(offset, run);
}

// Paints up to maxLines lines of a laid-out text from the top of a box as a text label does:
// a first line's box shorter than the font pushes the glyphs down, so that no accent or
// descender is cut, and the last line kept carries the rest of the text cut with an ellipsis.
void paintLines(QPainter& painter, const QPoint& origin, const QFont& font, TypeRole role,
                const LaidOutText& text, int maxLines, int width)
{
    const QFontMetricsF metrics(font);
    const qreal box = lineBox(font, role);
    const qreal first = firstBaseline(metrics, box);
    const int shown = std::min(maxLines, text.layout->lineCount());
    painter.setFont(font);
    for (int i = 0; i < shown; ++i) {
        const QPointF baseline(origin.x(), origin.y() + first + i * box);
        const QTextLine line = text.layout->lineAt(i);
        if (i == maxLines - 1 && text.layout->lineCount() > maxLines) {
            QString rest = text.layout->text().mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            painter.drawText(baseline, metrics.elidedText(rest, Qt::ElideRight, width));
        } else {
            drawLine(painter, line, baseline);
        }
    }
}

// The card's box, its icon's tile and its chevron: all that a card's look at a size shares with
// the other cards. The cards of a grid share one size, so each look is drawn once and copied.
QPixmap boxPicture(const QSize& size, qreal ratio, const GameHubCard::BoxLook& look)
{
    const QString key = QStringLiteral("game-card:%1x%2@%3:%4:%5:%6:%7:%8")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(look.fill)
                            .arg(look.outline)
                            .arg(look.pen)
                            .arg(look.tile)
                            .arg(look.chevron);
    return sharedPicture(key, size, ratio, [&](QPainter& painter) {
        const QRectF whole(QPointF(0, 0), QSizeF(size));
        if (look.pen == 1) {
            // The outline in pieces: stroking it whole cost most of what a card's first paint took.
            // The ring is the stroke's own band, and the fill stops half-way under it as the
            // stroke's did, which a see-through outline shows.
            fillRoundedRect(painter, whole.adjusted(0.5, 0.5, -0.5, -0.5), GameHubCard::kRadius,
                            QColor::fromRgba(look.fill));
            paintRoundedBox(painter, whole, GameHubCard::kRadius + 0.5, Qt::transparent,
                            QColor::fromRgba(look.outline));
        } else {
            painter.setPen(QPen(QColor::fromRgba(look.outline), look.pen));
            painter.setBrush(QColor::fromRgba(look.fill));
            painter.drawRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), GameHubCard::kRadius,
                                    GameHubCard::kRadius);
        }
        const QRectF iconBox(kPadding, (size.height() - GameHubCard::kIconBox) / 2.0, GameHubCard::kIconBox,
                             GameHubCard::kIconBox);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(look.tile));
        painter.drawRoundedRect(iconBox, 8, 8);
        const QRectF chevron(size.width() - kPadding - kChevron, (size.height() - kChevron) / 2.0, kChevron,
                             kChevron);
        Icons::paint(painter, chevron, IconId(kChevronGlyph), QColor::fromRgba(look.chevron), kChevron);
    });
}

} // namespace

GameHubCard::GameHubCard(const GameInfo& info, QWidget* parent)
    : QAbstractButton(parent), m_info(info), m_titleFont(roleFont(kTitleRole)),
      m_descriptionFont(roleFont(kDescriptionRole))
{
    setObjectName(QStringLiteral("game-card-") + info.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(info.title);
    setAccessibleDescription(info.description);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this,
            [this] { goTo(this, QStringLiteral("/games/") + m_info.id); });
}

int GameHubCard::textWidthAt(int width)
{
    return std::max(1, width - 2 * kPadding - kIconBox - kChevron - 2 * kGap);
}

bool GameHubCard::readsWholeAt(int width) const
{
    // The grid asks at the widths of every column count it tries, its size hints' among them.
    // A description shorter on one line than the width reads on one; one longer than two
    // widths and the spaces the two breaks drop needs a third line. Only between the two is it
    // laid out.
    const int textWidth = textWidthAt(width);
    const qreal oneLine = descriptionLineWidth();
    if (oneLine + kBreakSlack <= textWidth)
        return true;
    const qreal dropped = 2 * QFontMetricsF(m_descriptionFont).horizontalAdvance(QLatin1Char(' '));
    if (oneLine > kDescriptionLines * textWidth + dropped + kBreakSlack)
        return false;
    return laidOut(m_info.description, m_descriptionFont, textWidth).lines <= kDescriptionLines;
}

qreal GameHubCard::descriptionLineWidth() const
{
    return laidOut(m_info.description, m_descriptionFont, kWholeLine).layout->lineAt(0).naturalTextWidth();
}

void GameHubCard::shapeTexts() const
{
    laidOut(m_info.title, m_titleFont, kWholeLine);
    descriptionLineWidth();
}

bool GameHubCard::cutsText() const
{
    return titleIsCut() || !readsWholeAt(width());
}

bool GameHubCard::titleIsCut() const
{
    return laidOut(m_info.title, m_titleFont, kWholeLine).layout->lineAt(0).naturalTextWidth() >
           textWidthAt(width());
}

// The grid asks for the cards' heights at widths it never shows (its size hints), and laying
// a text out at a width shapes it again. A description longer on one line than the width takes
// two lines or more, which is all a card's height needs to know; only a shorter one is laid out.
int GameHubCard::descriptionLinesAt(int textWidth) const
{
    const qreal oneLine = descriptionLineWidth();
    if (oneLine > textWidth + 1)
        return kDescriptionLines;
    if (oneLine + kBreakSlack <= textWidth)
        return 1;
    return std::min(kDescriptionLines, laidOut(m_info.description, m_descriptionFont, textWidth).lines);
}

namespace {

int cardHeight(const QFont& titleFont, const QFont& descriptionFont, int descriptionLines)
{
    const int text = blockHeight(titleFont, kTitleRole, 1) + space::xxs +
                     blockHeight(descriptionFont, kDescriptionRole, descriptionLines);
    return 2 * kPadding + std::max(GameHubCard::kIconBox, text);
}

} // namespace

int GameHubCard::tallestHeight() const
{
    return cardHeight(m_titleFont, m_descriptionFont, kDescriptionLines);
}

int GameHubCard::heightForWidth(int width) const
{
    return cardHeight(m_titleFont, m_descriptionFont, descriptionLinesAt(textWidthAt(width)));
}

QSize GameHubCard::sizeHint() const
{
    return {260, heightForWidth(260)};
}

QSize GameHubCard::minimumSizeHint() const
{
    return {2 * kPadding + kIconBox + kChevron + 2 * kGap + 40, heightForWidth(160)};
}

QRect GameHubCard::titleRect() const
{
    const int textWidth = textWidthAt(width());
    const int titleHeight = blockHeight(m_titleFont, kTitleRole, 1);
    const int descriptionHeight = blockHeight(
        m_descriptionFont, kDescriptionRole,
        std::min(kDescriptionLines, laidOut(m_info.description, m_descriptionFont, textWidth).lines));
    const int textTop = (height() - titleHeight - space::xxs - descriptionHeight) / 2;
    return {kPadding + kIconBox + kGap, textTop, textWidth, titleHeight};
}

QRect GameHubCard::descriptionRect() const
{
    const QRect title = titleRect();
    return {title.x(), title.bottom() + 1 + space::xxs, title.width(),
            blockHeight(m_descriptionFont, kDescriptionRole,
                        std::min(kDescriptionLines,
                                 laidOut(m_info.description, m_descriptionFont, title.width()).lines))};
}

void GameHubCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The texts are laid out in the layout's turn rather than in the first paint's.
    laidOut(m_info.title, m_titleFont, kWholeLine);
    laidOut(m_info.description, m_descriptionFont, textWidthAt(width()));
    // And so is the box, in its look at rest.
    box(tokensFor(this), false, false);
    update();
}

QPixmap GameHubCard::box(const AppTokens& tokens, bool lit, bool focused)
{
    const BoxLook look{(lit ? lerpColor(tokens.card, tokens.accent, 0.35) : tokens.card).rgba(),
                       (focused ? tokens.ring : tokens.border).rgba(), withOpacity(tokens.muted, 0.55).rgba(),
                       tokens.mutedForeground.rgba(), focused ? 2 : 1};
    // The picture last used, kept by the card: looking one up by its name in the shared cache
    // builds the name each paint.
    const qreal ratio = devicePixelRatioF();
    if (m_box.isNull() || !(look == m_boxLook) || m_boxSize != size() || m_boxRatio != ratio) {
        m_box = boxPicture(size(), ratio, look);
        m_boxLook = look;
        m_boxSize = size();
        m_boxRatio = ratio;
    }
    return m_box;
}

bool GameHubCard::event(QEvent* event)
{
    // A title cut at a narrow width reads whole in a tooltip over it.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (titleIsCut() && titleRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_info.title, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractButton::event(event);
}

void GameHubCard::paintTexts(QPainter& painter, const AppTokens& tokens)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect title = titleRect();
    painter.setPen(tokens.foreground);
    if (titleIsCut()) {
        const QFontMetricsF metrics(m_titleFont);
        painter.setFont(m_titleFont);
        painter.drawText(
            QPointF(title.x(), title.y() + firstBaseline(metrics, lineBox(m_titleFont, kTitleRole))),
            metrics.elidedText(m_info.title, Qt::ElideRight, qreal(title.width())));
    } else {
        // A title that fits is one line at every width it fits in.
        paintLines(painter, title.topLeft(), m_titleFont, kTitleRole,
                   laidOut(m_info.title, m_titleFont, kWholeLine), 1, title.width());
    }
    painter.setPen(tokens.mutedForeground);
    paintLines(painter, descriptionRect().topLeft(), m_descriptionFont, kDescriptionRole,
               laidOut(m_info.description, m_descriptionFont, title.width()), kDescriptionLines,
               title.width());
    painter.restore();
}

void GameHubCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, box(tokens, isEnabled() && (m_hovered || isDown()), showsKeyboardFocus(this)));

    const QRectF iconBox(kPadding, (height() - kIconBox) / 2.0, kIconBox, kIconBox);
    Icons::paint(painter, iconBox, IconId(m_info.icon), tokens.foreground, 18);
    paintTexts(painter, tokens);
}

void GameHubCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GameHubCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GameHubCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_game_hub_card.cpp"
