/*
 * Shows the sheet's images as rows and lets the user add or delete one. The entries live in the
 * sheet, and refresh() rebuilds the shown list from them. Adding runs from pick(), which remembers
 * a path, through upload(), which has the file copied by a worker, to finishUpload(), which writes
 * the entry once the copy has succeeded. The remembered path and the uploading flag together
 * decide whether Upload is enabled, so refreshForm() must follow a change to either.
 */
#include "features/characters/sheet/sheet_images_section.h"

#include "data/files/picked_file_copy.h"
#include "data/sheet/sheet_data.h"
#include "data/sheet/sheet_images.h"
#include "data/store/futures.h"
#include "features/characters/sheet/sheet_image_thumbnail.h"
#include "platform/file_dialogs.h"
#include "platform/uuid_source.h"
#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_field.h"
#include "widgets/app_text_field.h"
#include "widgets/keyed_row_list.h"
#include "widgets/page_helpers.h"
#include "widgets/section_card.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

namespace rurevuru {
namespace {

constexpr int kChooserHeight = 36;

// The file chooser: an outlined box the width of its column, its text at the left, the
// chosen file's name in the foreground colour, else the prompt in the muted one.
class ChooserButton : public QAbstractButton
{
public:
    ChooserButton()
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(kChooserHeight);
    }

    void setChosen(const QString& name)
    {
        // An empty name brings the prompt back. The flag is kept apart from the text because
        // paintEvent() needs it to choose the colour.
        m_chosen = !name.isEmpty();
        setText(m_chosen ? name : QStringLiteral("Choose File"));
        update();
    }

    QSize sizeHint() const override { return {160, kChooserHeight}; }
    QSize minimumSizeHint() const override { return {48, kChooserHeight}; }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        // paintEvent() takes the hover state from this flag, so each change of it asks for a
        // repaint.
        m_hovered = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        m_hovered = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool highlighted = m_hovered || isDown();
        // The inset of half a pixel keeps a one-pixel outline inside the widget and on whole
        // pixels.
        paintRoundedBox(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8,
                        highlighted ? tokens.accent : QColor(Qt::transparent),
                        showsKeyboardFocus(this) ? tokens.ring : tokens.input);
        const QFont font = roleFont(TypeRole::Label);
        const QRectF box = QRectF(rect()).adjusted(12, 0, -12, 0);
        painter.setFont(font);
        painter.setPen(m_chosen ? tokens.foreground : tokens.mutedForeground);
        // Eliding in the middle keeps both the start of a long file name and its extension
        // readable.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(text(), Qt::ElideMiddle, box.width()));
    }

private:
    bool m_chosen = false;
    bool m_hovered = false;
};

// Holds the chooser and the caption side by side from kSideBySideWidth, else stacked.
class ImageForm : public QWidget
{
public:
    ImageForm(QWidget* chooser, QWidget* caption) : m_box(new QBoxLayout(QBoxLayout::TopToBottom, this))
    {
        setObjectName(QStringLiteral("sheetImageForm"));
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(space::lg);
        // Chooser and caption have the same stretch, so side by side they share the width evenly.
        m_box->addWidget(chooser, 1, Qt::AlignTop);
        m_box->addWidget(caption, 1, Qt::AlignTop);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The form's own width decides, not the window's, so a narrow column stacks the two even
        // in a wide window.
        m_box->setDirection(width() >= SheetImagesSection::kSideBySideWidth ? QBoxLayout::LeftToRight
                                                                            : QBoxLayout::TopToBottom);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout* m_box;
};

// An entry as shown, known by its id and path; entries that share both are told apart by
// how many came before.
struct ShownImage
{
    QString key;
    Json entry;
    // Equality takes in the whole entry and not just the key, so two entries with the same id and
    // path but different captions are unequal.
    bool operator==(const ShownImage&) const = default;
};

} // namespace

// ShownImage exists only in this file, so the list built on it is wrapped in a type that the class
// can hold by pointer.
struct SheetImagesSection::Rows
{
    Rows(QVBoxLayout* column, KeyedRowList<ShownImage>::Recipe recipe) : rows(column, std::move(recipe)) {}
    KeyedRowList<ShownImage> rows;
};

SheetImagesSection::SheetImagesSection(SheetData& sheet, SheetImageSeams seams,
                                       std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_seams(std::move(seams)), m_onChanged(std::move(onChanged))
{
    m_rowsColumn = new QVBoxLayout;
    // The column is handed over before it is part of any layout; it joins the section's body
    // further down. A row is made from its entry alone, so makeRow() needs no position.
    m_rows = std::make_unique<Rows>(
        m_rowsColumn, KeyedRowList<ShownImage>::Recipe{
                          .key = [](const ShownImage& shown) { return shown.key; },
                          .make = [this](const ShownImage& shown, int) { return makeRow(shown.entry); },
                          .update = {},
                          .leave = {},
                          .same = {},
                      });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = mutedText(QStringLiteral("No images yet-upload a JPG, PNG, WebP, or GIF."), TypeRole::Body);
    m_empty->setObjectName(QStringLiteral("sheetImagesEmpty"));
    m_rows->rows.setEmptyState(m_empty);
    column->addWidget(m_empty);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(space::mdLg);
    column->addLayout(m_rowsColumn);
    column->addSpacing(space::lg);
    column->addWidget(buildForm());
    column->addSpacing(space::lg);

    m_upload = appButton(QStringLiteral("Upload"), {.size = ButtonSize::Small,
                                                    .icon = IconId("upload"),
                                                    .iconSize = 14,
                                                    .name = QStringLiteral("sheetImageUpload")});
    m_upload->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_upload, &QPushButton::clicked, this, &SheetImagesSection::upload);
    column->addWidget(m_upload, 0, Qt::AlignLeft);

    auto* section =
        new SectionCard(QStringLiteral("Images"), QStringLiteral("Handouts and portraits for this entry."),
                        body, nullptr, nullptr, SectionStyle::Sheet);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(section);
    // Comes last because refresh() ends in refreshForm(), which uses the chooser and the Upload
    // button.
    refresh();
}

// Defined here, where Rows is complete, because destroying the pointer to it needs the full type.
SheetImagesSection::~SheetImagesSection() = default;

QWidget* SheetImagesSection::buildForm()
{
    auto* chooser = new ChooserButton;
    chooser->setObjectName(QStringLiteral("sheetImageChooser"));
    chooser->setChosen(QString());
    connect(chooser, &QAbstractButton::clicked, this, &SheetImagesSection::pick);
    // ChooserButton is not known outside this file, so refreshForm() casts the member back to it.
    // Nothing else may be stored here.
    m_chooser = chooser;
    // The same field frame as "Caption" beside it, so both captions share one style and line.
    auto* chooserBlock =
        new AppField(chooser, QStringLiteral("Image"), QStringLiteral("JPG, PNG, WebP or GIF. Max 15 MB."));
    chooserBlock->setObjectName(QStringLiteral("sheetImageField"));

    AppTextFieldOptions options;
    options.label = QStringLiteral("Caption");
    options.hint = QStringLiteral("Optional");
    m_caption = new AppTextField(options);
    m_caption->setObjectName(QStringLiteral("sheetImageCaption"));
    return new ImageForm(chooserBlock, m_caption);
}

QWidget* SheetImagesSection::makeRow(const Json& entry)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("sheetImageRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(space::lg);
    auto* thumbnail = new SheetImageThumbnail;
    thumbnail->setObjectName(QStringLiteral("sheetImageThumbnail"));
    // A file that cannot be decoded gives a null pixmap, for which the thumbnail shows its
    // placeholder.
    thumbnail->setPicture(thumbnailOf(sheetImages::pathOf(entry)));
    line->addWidget(thumbnail, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::xxs);
    auto* name = new TextLabel(sheetImages::nameOf(entry), TextRole::BodyMedium);
    name->setObjectName(QStringLiteral("sheetImageName"));
    texts->addWidget(name);
    const QString caption = sheetImages::captionOf(entry);
    // Without a caption no label is made, so the name stands alone, centred beside the picture,
    // with no blank line under it.
    if (!caption.isEmpty()) {
        auto* captionLabel = mutedText(caption, TypeRole::Detail);
        captionLabel->setObjectName(QStringLiteral("sheetImageCaptionText"));
        texts->addWidget(captionLabel);
    }
    line->addLayout(texts, 1);

    auto* remove = new QPushButton(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("sheetImageDelete"));
    setButtonVariant(remove, ButtonVariant::Text);
    setButtonSize(remove, ButtonSize::Small);
    remove->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The handler keeps its own copy of the entry, so it names the image by content and not by a
    // position that may have shifted. The "this->" is needed because the local button hides the
    // method of the same name.
    connect(remove, &QPushButton::clicked, this, [this, entry] { this->remove(entry); });
    line->addWidget(remove, 0, Qt::AlignVCenter);
    return row;
}

QPixmap SheetImagesSection::thumbnailOf(const QString& path)
{
    // Each path is decoded once per section, and rows made again later reuse the picture. Failures
    // are kept as well, as null pixmaps, so a broken file is not read over and over.
    if (auto it = m_thumbnails.constFind(path); it != m_thumbnails.cend())
        return *it;
    const qreal ratio = devicePixelRatioF();
    // The side is counted in device pixels: at a ratio of 1.5 the picture is decoded at 84 by 84.
    const QImage image = SheetImageThumbnail::decode(path, qRound(SheetImageThumbnail::kSide * ratio));
    QPixmap picture = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    // Tells Qt that the 84 pixels of that example stand for 56 on the page, which keeps the
    // picture sharp.
    picture.setDevicePixelRatio(ratio);
    m_thumbnails.insert(path, picture);
    return picture;
}

void SheetImagesSection::refresh()
{
    const JsonList entries = m_sheet.images();
    QList<ShownImage> shown;
    // Starts empty on each refresh, so an unchanged list gets the same keys again.
    QHash<QString, int> seen;
    for (const Json& entry : entries) {
        // JSON writes a line break inside a string as an escape, so the separator cannot be
        // confused with part of an id or a path.
        const QString identity = json::dumpCompactQ(json::member(entry, "id")) + QLatin1Char('\n') +
                                 json::dumpCompactQ(json::member(entry, "path"));
        shown.append({occurrenceKey(seen, identity), entry});
    }
    m_rows->rows.apply(shown);
    // The form is brought up to date here too, so callers of refresh() need not do it themselves.
    refreshForm();
}

void SheetImagesSection::refreshForm()
{
    static_cast<ChooserButton*>(m_chooser)->setChosen(
        m_pickedPath.isEmpty() ? QString() : QFileInfo(m_pickedPath).fileName());
    // Upload needs a chosen file and no copy under way.
    m_upload->setEnabled(!m_pickedPath.isEmpty() && !m_uploading);
}

void SheetImagesSection::pick()
{
    const std::optional<QString> path =
        m_seams.dialogs.openFile(QString(), sheetImages::pickableExtensions());
    // Closing the dialog without a choice keeps the file picked before.
    if (!path || path->isEmpty())
        return;
    m_pickedPath = *path;
    refreshForm();
}

void SheetImagesSection::upload()
{
    // A second press while the copy runs would add a second entry and a second copy.
    if (m_pickedPath.isEmpty() || m_uploading)
        return;
    // One id serves both the copy's path and the entry, so it is made before the copy starts and
    // carried along to finishUpload().
    const QString id = m_seams.uuids.newUuid();
    const QString target = sheetImages::copyPathIn(m_seams.folder, id, m_pickedPath);
    // The name is taken from the picked file, as the copy's path is built separately from the id.
    const QString name = QFileInfo(m_pickedPath).fileName();
    // Set before the copy starts, and refreshForm() then disables the button for as long as it
    // runs.
    m_uploading = true;
    refreshForm();
    futures::onSettled(pickedFiles::copyOnWorker(m_pickedPath, m_seams.folder, target), this,
                       [this, id, name](QFuture<std::optional<QString>> copy) {
                           // Stays empty unless the copy delivers a path, so a cancelled, a failed
                           // and a throwing copy all reach finishUpload() the same way.
                           std::optional<QString> result;
                           try {
                               // A cancelled future holds no result to ask for, hence the count
                               // first; result() throws again whatever the worker threw.
                               if (copy.resultCount() > 0)
                                   result = copy.result();
                           } catch (...) {
                               // A failed copy is dropped like one that reported failure.
                           }
                           finishUpload(result, id, name);
                       });
}

void SheetImagesSection::finishUpload(const std::optional<QString>& copy, const QString& id,
                                      const QString& name)
{
    // Cleared on success and failure alike, and before refreshForm() reads it; otherwise Upload
    // would stay disabled.
    m_uploading = false;
    if (!copy) {
        // The list, the chosen file and the caption stay as they were.
        refreshForm();
        return;
    }
    // Read now, not when the copy began: the sheet may have changed meanwhile.
    JsonList entries = m_sheet.images();
    // The caption is read at this point as well, so text typed while the copy ran is included.
    entries.push_back(sheetImages::entry(id, name, *copy, m_caption->text()));
    m_sheet.setImages(entries);
    m_caption->setText(QString());
    // Both inputs are emptied only after the entry is stored. The path goes before refresh(),
    // which then shows the prompt again and disables Upload.
    m_pickedPath.clear();
    refresh();
    // The callback is optional and runs once the sheet and the form are both up to date.
    if (m_onChanged)
        m_onChanged();
}

void SheetImagesSection::remove(const Json& entry)
{
    // The entry belongs to the handler of the clicked row, so it is used first, before refresh()
    // can drop that row. The list is read afresh from the sheet, not from what the rows show.
    m_sheet.setImages(sheetImages::without(m_sheet.images(), entry));
    if (m_onChanged)
        m_onChanged();
    refresh();
}

} // namespace rurevuru

#include "moc_sheet_images_section.cpp"
