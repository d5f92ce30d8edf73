/*
 * Paints the scene it was last given and holds nothing else that changes. A new scene replaces the
 * old one whole and asks for a repaint; painting then shifts to canvas coordinates, draws the
 * edges and puts the nodes over them in list order. Border colours are worked out during the
 * paint, so they follow the tokens in force at that moment.
 */
#include "features/characters/guild/guild_map_canvas.h"

#include "features/characters/builder/edges_painter.h"
#include "features/characters/builder/map_node_painter.h"
#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "widgets/zoom_viewport.h"

#include <QPainter>

namespace rurevuru::guild {

namespace {

constexpr double kStrokeOpacity = 0.55;

// Returns 0 for a kind that is not in the table, which stroke() takes as "no colour of its own";
// an entry of 0x000000 would therefore count as missing.
QRgb kindColour(const QString& kind)
{
    // clang-format off
    static const std::pair<const char*, QRgb> colours[] = {
        {"timing", 0x0F766E}, {"move",   0xDC2626}, {"scene",     0xD97706},
        {"weapon", 0x78716C}, {"spell",  0x7C3AED}, {"condition", 0xDB2777},
    };
    // clang-format on
    for (const auto& [name, colour] : colours) {
        if (kind == QLatin1String(name))
            return colour;
    }
    return 0;
}

} // namespace

GuildMapCanvas::GuildMapCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guildMapCanvas"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The bleed is added on both sides: 1200 + 2 * 400 by 860 + 2 * 400 makes a widget of 2000 by
    // 1660.
    resize(kCanvasSize.toSize() + QSize(2 * int(kBleed), 2 * int(kBleed)));
}

QColor GuildMapCanvas::stroke(const QString& kind, bool selected, const AppTokens& tokens)
{
    if (selected || kind == QLatin1String("you"))
        return tokens.primary;
    const QRgb colour = kindColour(kind);
    if (colour == 0)
        return tokens.border;
    // fromRgb() ignores the alpha bits, which the table leaves at zero, and gives an opaque colour
    // for withOpacity() to thin.
    return withOpacity(QColor::fromRgb(colour), kStrokeOpacity);
}

QSize GuildMapCanvas::sizeHint() const
{
    // The canvas without its bleed, so smaller than the size set in the constructor.
    return kCanvasSize.toSize();
}

void GuildMapCanvas::setScene(GuildMapScene scene)
{
    m_scene = std::move(scene);
    updateInView(this);
}

void GuildMapCanvas::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scene point (0, 0) lands on widget point (400, 400), so a node at x = -300 is still drawn
    // inside the widget.
    painter.translate(kBleed, kBleed);
    builder::EdgesPainter(m_scene.edges, tokens.border, tokens.primary).paint(painter);
    for (const MapNode& node : m_scene.nodes)
        builder::MapNodePainter::paint(painter, node, guildNodeRect(node),
                                       stroke(node.kind, node.selected, tokens), tokens);
}

} // namespace rurevuru::guild

#include "moc_guild_map_canvas.cpp"
