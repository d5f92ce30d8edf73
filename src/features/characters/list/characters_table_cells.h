#pragma once

#include "data/models.h"
#include "widgets/painted_button.h"

#include <QWidget>

class QPushButton;

namespace rurevuru {

class PinToggleButton;
class TextLabel;

namespace characterlist {

// A small five-pointed star filled in the favourite colour: the mark before a favourite's
// name.
class FavoriteMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSize = 14;
    explicit FavoriteMark(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One cell of the characters table: a single line cut with an ellipsis (shown whole on
// hover), an optional leading widget, and narrower side margins when compact. The first
// cell of a row also draws the row's 3-pixel left bar.
class BodyCell : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool muted = false;
        bool emphasized = false;
        bool compact = false;
        QWidget* icon = nullptr; // owned by the cell
        bool bar = false;        // draws the row's left bar
    };

    BodyCell(const QString& text, const Options& options, QWidget* parent = nullptr);

    TextLabel* label() const { return m_label; }
    void setText(const QString& text);
    // The bar in the favourite colour for a favourite, transparent otherwise.
    void setBarShown(bool shown);
    bool barShown() const { return m_barShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_label;
    bool m_bar;
    bool m_barShown = false;
};

// The 32-pixel favourite toggle of a row: a filled star in the favourite colour, or an
// outlined one in the muted colour.
class FavoriteToggle : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 32;
    explicit FavoriteToggle(QWidget* parent = nullptr);

    bool isFavorite() const { return m_favorite; }
    void setFavorite(bool favorite);
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_favorite = false;
};

// The buttons of one row, for the character it shows: favourite, pin, "Open", "Edit" and
// "Archive". Each signal carries the character as the row showed it when pressed.
class RowActions : public QWidget
{
    Q_OBJECT

public:
    explicit RowActions(const QString& uuid, QWidget* parent = nullptr);

    void setCharacter(const Character& character, bool pinned);
    const Character& character() const { return m_character; }
    bool pinned() const { return m_pinned; }

    FavoriteToggle* favoriteButton() const { return m_favorite; }
    PinToggleButton* pinButton() const { return m_pin; }

signals:
    void favoriteClicked(const Character& character);
    void pinClicked(const Character& character);
    void openClicked(const Character& character);
    void archiveClicked(const Character& character);

private:
    Character m_character;
    bool m_pinned = false;
    FavoriteToggle* m_favorite;
    PinToggleButton* m_pin;
};

} // namespace characterlist
} // namespace rurevuru
