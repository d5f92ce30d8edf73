#pragma once

#include "data/store/models.h"
#include "features/reference/catalog_favorite_toggle.h"

#include <QWidget>

#include <optional>

class QBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class AppCard;
class CatalogStarButton;
class CatalogViewGrid;
class TextLabel;

// One catalog entry as a page: the kind's label over the entry's name, the star and the
// way back to the list, then the fields in a card. Updated in place: a new starred state
// only repaints the star, and the fields are laid out again only for another entry or
// kind.
class CatalogEntryPage : public QWidget
{
    Q_OBJECT

public:
    // Below this width of its own the header puts the actions under the title.
    static constexpr int kWideHeader = 720;

    explicit CatalogEntryPage(QWidget* parent = nullptr);

    // kind lays the fields out; listKind is the kind of the list the entry was opened from,
    // empty for a list of every kind (the kind itself when not given).
    void setEntry(const CatalogEntry& entry, const QString& kind, const QString& filter,
                  const std::optional<QString>& listKind = std::nullopt);
    void setFavored(bool favored);
    void setOnToggleFavorite(CatalogFavoriteToggle toggle) { m_onToggleFavorite = std::move(toggle); }

    bool favored() const { return m_favored; }
    const QString& kind() const { return m_kind; }
    const QString& filter() const { return m_filter; }
    // Where "Back to ..." goes.
    QString listPath() const;

    TextLabel* kindLabel() const { return m_kindLabel; }
    TextLabel* titleLabel() const { return m_title; }
    CatalogStarButton* starButton() const { return m_star; }
    QPushButton* backButton() const { return m_back; }
    CatalogViewGrid* fields() const { return m_fields; }
    QScrollArea* scrollArea() const { return m_scroll; }
    bool headerIsWide() const { return m_wideHeader; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader(QWidget* parent);
    void arrangeHeader(int width);
    void toggleFavorite();

    std::optional<CatalogEntry> m_entry;
    QString m_kind;
    QString m_listKind;
    QString m_filter;
    bool m_favored = false;
    CatalogFavoriteToggle m_onToggleFavorite;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_header = nullptr;
    QBoxLayout* m_headerLayout = nullptr;
    QWidget* m_actions = nullptr;
    bool m_wideHeader = true;
    TextLabel* m_kindLabel = nullptr;
    TextLabel* m_title = nullptr;
    CatalogStarButton* m_star = nullptr;
    QPushButton* m_back = nullptr;
    AppCard* m_card = nullptr;
    CatalogViewGrid* m_fields = nullptr;
};

} // namespace rurevuru
