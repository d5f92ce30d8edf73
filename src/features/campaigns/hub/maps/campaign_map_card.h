#pragma once

#include "data/documents/map_records.h"
#include "features/campaigns/hub/maps/add_map_dialog.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppBadge;
class AppCheckItem;
class AppTextField;
class MapPreview;
class TextLabel;

// One map of the maps section: title, GM-only state and place count, a preview with the
// labelled places, the actions, and the block that replaces the picture. The card works on
// its own copy of the record and hands every change to the hub as a new record. Its state
// (editor open, title text, GM-only box, picked file) belongs to its position in the list.
class CampaignMapCard : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(Json record)> onChanged;
        std::function<void()> onDelete;
        std::function<void(Json places)> onPlacesChanged;
    };

    CampaignMapCard(MapPicking picking, Callbacks callbacks, QWidget* parent = nullptr);

    // A new record, places and image access from the hub; the title field is set again only
    // while the editor is closed.
    void setMap(const Json& record, const Json& places, const MapImageAccess& access);
    const Json& map() const { return m_map; }

    bool isEditing() const { return m_editing; }
    std::optional<QString> pickedPath() const { return m_pickedPath; }
    QString imagePath() const;
    bool imageExists() const;

    void startEdit();
    void saveEdit();
    void cancelEdit();
    void openView(bool large);
    void openLabels();
    // Adds the labels' names that are not yet places, as landmarks.
    void syncPlaces(const Json& labels);
    void pickReplace();
    void applyReplace();
    void confirmDelete();

    // The places list with a landmark for every new label name, or nothing when no name is new.
    static std::optional<Json> placesWithLabels(const Json& places, const Json& labels);

    // What a test or a screenshot reaches.
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* countLabel() const { return m_count; }
    AppBadge* secretBadge() const { return m_badge; }
    AppTextField* titleField() const { return m_titleField; }
    AppCheckItem* secretCheck() const { return m_secretCheck; }
    MapPreview* preview() const { return m_preview; }
    TextLabel* fileNameLabel() const { return m_fileName; }
    QPushButton* uploadButton() const { return m_upload; }
    QPushButton* button(const QString& objectName) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildReadRow();
    QWidget* buildEditor();
    QWidget* buildImageBlock();
    void refresh();
    void changed(Json record);

    MapPicking m_picking;
    Callbacks m_callbacks;
    Json m_map = Json::object();
    Json m_places = Json::array();
    MapImageAccess m_access;
    bool m_editing = false;
    std::optional<bool> m_editSecret; // the box, until Save writes it
    std::optional<QString> m_pickedPath;
    QString m_pickedName; // the picked file's own name, shown beside the button

    QWidget* m_readRow = nullptr;
    TextLabel* m_title = nullptr;
    AppBadge* m_badge = nullptr;
    TextLabel* m_count = nullptr;
    QList<QPushButton*> m_imageActions;
    QWidget* m_editor = nullptr;
    AppTextField* m_titleField = nullptr;
    AppCheckItem* m_secretCheck = nullptr;
    MapPreview* m_preview = nullptr;
    QWidget* m_previewGap = nullptr;
    TextLabel* m_noImage = nullptr;
    TextLabel* m_imageHeading = nullptr;
    TextLabel* m_fileName = nullptr;
    QPushButton* m_upload = nullptr;
};

} // namespace rurevuru
