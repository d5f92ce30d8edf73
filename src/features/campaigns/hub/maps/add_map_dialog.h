#pragma once

#include "data/json/json_util.h"
#include "data/documents/map_records.h"

#include <QFuture>
#include <QWidget>

#include <functional>
#include <optional>

namespace rurevuru {

class AppCheckItem;
class AppFileField;
class AppTextField;

// How a map dialog gets a picture and a new identity.
struct MapPicking
{
    // Asks for a picture and copies it into the attachments folder; nothing when cancelled.
    std::function<QFuture<std::optional<maps::PickedMapImage>>()> pick;
    std::function<QString()> newUuid;
};

// The body of "Add map": a title, a picture copied at once when chosen, and the GM-only flag.
class AddMapDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTitleLimit = 160;

    explicit AddMapDialog(MapPicking picking, QWidget* parent = nullptr);

    void pick();
    // The new record, or nothing while the title or the picture is missing.
    std::optional<Json> submit() const;

    AppTextField* titleField() const { return m_title; }
    AppFileField* imageField() const { return m_image; }
    AppCheckItem* secretCheck() const { return m_secret; }
    std::optional<QString> imagePath() const { return m_imagePath; }

signals:
    void submitRequested();

private:
    MapPicking m_picking;
    AppTextField* m_title;
    AppFileField* m_image;
    AppCheckItem* m_secret;
    std::optional<QString> m_imagePath;
};

// Opens "Add map"; done receives the new record, or nothing when the dialog was left.
void showAddMapDialog(QWidget* context, MapPicking picking, std::function<void(std::optional<Json>)> done);

} // namespace rurevuru
