#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace rurevuru {
class AppIconButton;
class TextLabel;
} // namespace rurevuru

namespace rurevuru::builder {

class SourceGroup;

// The controls on a map card's header line.
struct MapCardControls
{
    TextLabel* hint = nullptr;
    SourceGroup* source = nullptr;
    AppIconButton* zoomOut = nullptr;
    AppIconButton* zoomIn = nullptr;
    QPushButton* reset = nullptr;
};

struct MapCardFrameOptions
{
    // Starts the object names of the hint, the zoom buttons and "Reset view".
    QString namePrefix;
    // The source group's object name; empty keeps its own.
    QString sourceGroupName;
    // How much of the header line the tools take beside the hint.
    int toolsStretch = 0;
};

// Fills `owner` with the card the builder's and the guild's maps sit in: a header line of the
// hint and the tools (source filter, zoom out, zoom in, "Reset view"), a divider, and `map`.
MapCardControls buildMapCardFrame(QWidget* owner, QWidget* map, const QString& source,
                                  const MapCardFrameOptions& options);

} // namespace rurevuru::builder
