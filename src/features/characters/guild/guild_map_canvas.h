#pragma once

#include "features/characters/guild/guild_map_layout.h"

#include <QColor>
#include <QWidget>

namespace rurevuru {
struct AppTokens;
}

namespace rurevuru::guild {

// The guild map's fixed canvas: the edges on one layer, then the nodes from back to front,
// each in its guild size and bordered in its kind's colour. The outer rings of a fan may
// stand outside the canvas, so the widget reaches kBleed past each edge and draws there too.
class GuildMapCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kBleed = 400;

    explicit GuildMapCanvas(QWidget* parent = nullptr);

    // The border colour: primary for the "you" node and a selected one, else the kind's own
    // colour at 55 %, the border token for a kind without one.
    static QColor stroke(const QString& kind, bool selected, const AppTokens& tokens);

    const GuildMapScene& scene() const { return m_scene; }
    // Every new scene repaints: its leaves are laid out afresh each time.
    void setScene(GuildMapScene scene);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GuildMapScene m_scene;
};

} // namespace rurevuru::guild
