#pragma once

#include "features/characters/builder/builder_map_layout.h"

#include <QWidget>

namespace rurevuru::builder {

// The map's fixed canvas: the edges on one layer, then the nodes from back to front. Nodes
// may stand outside the canvas (the outer rings above the race hub do), so the widget
// reaches kBleed past each edge and draws there too.
class BuilderMapCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kBleed = 400;

    explicit BuilderMapCanvas(QWidget* parent = nullptr);

    const BuilderMapScene& scene() const { return m_scene; }
    // Repaints only when the scene drew something else.
    void setScene(BuilderMapScene scene);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BuilderMapScene m_scene;
};

} // namespace rurevuru::builder
