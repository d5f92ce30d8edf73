#pragma once

#include "data/store/models.h"
#include "features/reference/catalog_favorite_toggle.h"
#include "widgets/app_dialog.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;

namespace rurevuru {

class CatalogStarButton;
class CatalogViewGrid;

// One catalog entry read in a dialog: its fields in the layout of the kind it was opened
// with, the star, "Close" and "Open page". It keeps its own starred state: the star flips
// once a toggle is stored, and only then.
class CatalogEntryDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 672;

    CatalogEntryDialog(const CatalogEntry& entry, bool favored, const QString& kind,
                       CatalogFavoriteToggle onToggleFavorite, QWidget* parent = nullptr);

    // The height follows the width the box is given; its preferred size is only a hint of
    // its width, so that a long text is never laid out for a width it does not get.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    const CatalogEntry& entry() const { return m_entry; }
    const QString& kind() const { return m_kind; }
    bool favored() const { return m_favored; }
    // A caller that learns of a new starred state hands it in.
    void setFavored(bool favored);

    // Where "Open page" goes: the entry's page with the kind of the list it was opened from
    // (none from a list of every kind, whose page then lays the entry out by its own kind).
    QString pagePath() const;
    void setListKind(const QString& kind) { m_listKind = kind; }

    CatalogStarButton* starButton() const { return m_star; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* openPageButton() const { return m_openPage; }
    CatalogViewGrid* fields() const { return m_fields; }
    AppDialog* frame() const { return m_frame; }

private:
    friend AppDialog* showCatalogEntryDialog(QWidget*, const CatalogEntry&, bool, const QString&,
                                             CatalogFavoriteToggle);
    void toggleFavorite();
    void openPage();

    CatalogEntry m_entry;
    QString m_kind;
    std::optional<QString> m_listKind;
    bool m_favored;
    CatalogFavoriteToggle m_onToggleFavorite;
    CatalogStarButton* m_star;
    QPushButton* m_close;
    QPushButton* m_openPage;
    CatalogViewGrid* m_fields;
    QPointer<AppDialog> m_frame;
    // What opened the dialog: "Open page" navigates from it once the dialog is gone.
    QPointer<QWidget> m_context;
};

// Opens the entry in a dialog over context's window, on a 55 % black barrier; the barrier,
// Escape, the close icon and "Close" close it. The dialog's finished signal says when it
// closed.
AppDialog* showCatalogEntryDialog(QWidget* context, const CatalogEntry& entry, bool favored,
                                  const QString& kind, CatalogFavoriteToggle onToggleFavorite);

} // namespace rurevuru
