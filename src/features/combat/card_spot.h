#pragma once

#include "theme/app_tokens.h"
#include "theme/text_lines.h"
#include "theme/type_role.h"

#include <QFont>
#include <QLayoutItem>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLayout;
class QPainter;

namespace rurevuru {

enum class AppBadgeVariant;

// A text or a badge that the widget it stands in paints, laid out as a TextLabel or an
// AppBadge of the same text would be: it asks its layout for the same room, in the same
// ways, and draws what they would draw where the layout put it. A roster card drew a dozen
// such widgets, each styled, each a paint of its own; its texts are now a few of these.
class CardSpot : public QLayoutItem
{
public:
    struct TextLook
    {
        TypeRole role = TypeRole::Body;
        // A label's colour unless told otherwise: the body's medium text.
        TokenRef token = nullptr;
        bool wrap = false;
        bool tabular = false;
    };

    // A text in that look.
    static CardSpot* makeText(QWidget* host, const TextLook& look, const QString& text = {});
    // A badge in that variant.
    static CardSpot* makeBadge(QWidget* host, AppBadgeVariant variant, const QString& text);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // Whether it is on screen, as a widget's isVisible says: shown, in a host that shows.
    bool isVisible() const { return m_shown && m_host->isVisible(); }
    bool isBadge() const { return m_badge; }
    // Whether the text is cut with an ellipsis at the width it was given.
    bool isCut() const;
    // Hovering the text while it is cut shows it whole as a tooltip.
    void setToolTipWhenCut(bool tip) { m_tipWhenCut = tip; }
    bool toolTipWhenCut() const { return m_tipWhenCut; }

    // Draws the spot where its layout put it, in the colours of its host.
    void paint(QPainter& painter) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return m_shown && m_wrap; }
    int heightForWidth(int width) const override;
    bool isEmpty() const override { return !m_shown; }
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override { return m_rect; }
    void invalidate() override;

private:
    CardSpot(QWidget* host, bool badge);
    // What a label of this text answers for its hints, before its layout item weighs them.
    QSize ownSizeHint() const;
    QSize ownMinimumSizeHint() const;
    qreal oneLineWidth() const;
    qreal lineBox() const;
    qreal fontHeight() const;
    int lineCountFor(qreal width) const;
    QList<QString> linesAt(qreal width) const;
    // Tells the host's layouts that the room asked for changed, and repaints the spot.
    void changed();
    void paintText(QPainter& painter) const;

    QWidget* m_host;
    bool m_badge;
    AppBadgeVariant m_variant{};
    QFont m_font;
    qreal m_lineHeight = 1.5;
    TokenRef m_token = nullptr;
    bool m_wrap = false;
    bool m_tabular = false;
    QString m_text;
    bool m_shown = true;
    bool m_tipWhenCut = false;
    QRect m_rect;
    // Measuring text shapes it, and layouts ask again on every pass: kept until it changes.
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSizeHint;
    mutable std::optional<qreal> m_oneLineWidth;
    KeptLines m_lines;
    mutable qreal m_fontHeight = -1;
};

// A plain widget whose spots it paints: the rows of a card that hold texts and badges.
class CardSpotHost : public QWidget
{
    Q_OBJECT

public:
    explicit CardSpotHost(QWidget* parent = nullptr);

    // The spot joins the host's layout (laid out in the order added, with widgets between).
    CardSpot* add(CardSpot* spot);
    // The spot leaves the layout and is deleted.
    void remove(CardSpot* spot);
    const QList<CardSpot*>& spots() const { return m_spots; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<CardSpot*> m_spots;
};

} // namespace rurevuru
