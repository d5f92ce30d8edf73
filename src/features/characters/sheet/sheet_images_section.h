#pragma once

#include "data/json/json_fwd.h"

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppTextField;
class FileDialogs;
class SheetData;
class TextLabel;
class UuidSource;

// What the gallery reaches outside the sheet with.
struct SheetImageSeams
{
    FileDialogs& dialogs;
    UuidSource& uuids;
    QString folder; // where copies go; empty: no upload can succeed
};

// The "Images" section under the sheet: the gallery of the sheet's portraits and handouts
// and the form that adds one. A picked file is copied into the program's own folder on a
// worker, then an entry pointing at the copy is added to the sheet, which is changed in
// place before onChanged is called.
class SheetImagesSection : public QWidget
{
    Q_OBJECT

public:
    // Below this width of the form the file chooser and the caption stand one above the other.
    static constexpr int kSideBySideWidth = 560;

    SheetImagesSection(SheetData& sheet, SheetImageSeams seams, std::function<void()> onChanged,
                       QWidget* parent = nullptr);
    ~SheetImagesSection() override;

    // Asks for one image file and remembers it; a cancel changes nothing.
    void pick();
    // Copies the picked file and appends its entry once the copy has ended.
    void upload();
    // Drops the entry and every other one with its id or path; the copied file stays.
    void remove(const Json& entry);
    // Shows the sheet's entries as they are now.
    void refresh();

    bool isUploading() const { return m_uploading; }

private:
    struct Rows;

    QWidget* buildForm();
    QWidget* makeRow(const Json& entry);
    QPixmap thumbnailOf(const QString& path);
    void finishUpload(const std::optional<QString>& copy, const QString& id, const QString& name);
    void refreshForm();

    SheetData& m_sheet;
    SheetImageSeams m_seams;
    std::function<void()> m_onChanged;
    QString m_pickedPath;
    bool m_uploading = false;
    // Decoded once per path, so a refresh never reads a file again.
    QHash<QString, QPixmap> m_thumbnails;

    std::unique_ptr<Rows> m_rows;
    TextLabel* m_empty = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QAbstractButton* m_chooser = nullptr;
    AppTextField* m_caption = nullptr;
    QPushButton* m_upload = nullptr;
};

} // namespace rurevuru
