#pragma once

#include "data/documents/map_records.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppCheckItem;
class AppSelect;
class AppTextField;
class MapFrame;
class MapZoomViewport;
class TextLabel;

// The body of the label dialog: a zoomable map on which every tap drops a pin and a pin can
// be dragged to move it, and a panel to name, link, hide and remove the selected pin. It
// works on copies of the labels.
class LabelMapDialog : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString imagePath;
        Json labels = Json::array();
        Json places = Json::array();
        MapImageAccess access;
        int frameHeight = 320;
    };

    explicit LabelMapDialog(const Params& params, QWidget* parent = nullptr);

    const Json& labels() const { return m_labels; }
    std::optional<int> selected() const { return m_selected; }

    void addAt(double x, double y);
    void select(int index);
    // A pin dragged to a new spot: the label moves there and is selected.
    void moveTo(int index, double x, double y);
    void removeSelected();

    MapZoomViewport* viewport() const { return m_viewport; }
    MapFrame* frame() const { return m_frame; }
    AppTextField* nameField() const { return m_name; }
    AppSelect* linkSelect() const { return m_link; }
    AppCheckItem* secretCheck() const { return m_secret; }
    QPushButton* removeButton() const { return m_remove; }
    TextLabel* hintText() const { return m_hint; }

private:
    QWidget* buildPanel(const Json& places);
    void setNameSilently(const QString& text);
    void rebuild();

    Json m_labels;
    std::optional<int> m_selected;
    QStringList m_placeNames;
    bool m_syncing = false;

    MapFrame* m_frame;
    MapZoomViewport* m_viewport;
    TextLabel* m_hint = nullptr;
    QWidget* m_panel = nullptr;
    AppTextField* m_name = nullptr;
    AppSelect* m_link = nullptr;
    AppCheckItem* m_secret = nullptr;
    QPushButton* m_remove = nullptr;
};

// Opens the label dialog for a map; done receives the whole new label list on "Save
// labels", or nothing when the dialog was left.
void showMapLabelDialog(QWidget* context, const MapImageAccess& access, const QString& imagePath,
                        const Json& labels, const Json& places, const QString& title,
                        std::function<void(std::optional<Json>)> done);

} // namespace rurevuru
