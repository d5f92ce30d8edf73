/*
 * Lays out a sentence with one link in it by building a throwaway QTextDocument each time
 * something about it is asked. Painting, hit testing, the link's rectangle and the height all go
 * through fill, so they agree on font, margin and line breaks whenever they pass the same width.
 * No layout is kept between calls; the three strings are the only state here. A left release over
 * the link and a press of Return, Enter or Space both end in activated.
 */
#include "features/characters/turn_flow/guild_link_line.h"

#include "theme/app_tokens.h"
#include "theme/focus_ring.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace rurevuru {

GuildLinkLine::GuildLinkLine(const QString& before, const QString& link, const QString& after,
                             QWidget* parent)
    : QWidget(parent), m_before(before), m_link(link), m_after(after)
{
    // Without tracking, moves arrive only while a button is held, and a plain hover would not
    // change the cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(link);
    setAccessibleDescription(plainText());
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void GuildLinkLine::fill(QTextDocument& document, int width) const
{
    const AppTokens& tokens = tokensFor(this);
    document.setDocumentMargin(0);
    document.setDefaultFont(roleFont(TypeRole::Body));
    // QTextDocument takes a negative width as "do not wrap", so a width of 0 or less is held at 1.
    document.setTextWidth(qMax(1, width));
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setForeground(tokens.mutedForeground);
    QTextCharFormat link;
    link.setForeground(tokens.primary);
    link.setFontUnderline(true);
    link.setAnchor(true);
    // The target is not followed; it only has to be non-empty, as onLink tells the link from the
    // rest by that.
    link.setAnchorHref(QStringLiteral("guild"));
    cursor.insertText(m_before, plain);
    cursor.insertText(m_link, link);
    cursor.insertText(m_after, plain);
}

bool GuildLinkLine::onLink(const QPoint& pos) const
{
    QTextDocument document;
    fill(document, width());
    return !document.documentLayout()->anchorAt(pos).isEmpty();
}

QRect GuildLinkLine::linkRect() const
{
    QTextDocument document;
    fill(document, width());
    document.documentLayout()->documentSize(); // lays the text out
    const int start = int(m_before.size());
    const QTextBlock block = document.findBlock(start);
    const QTextLayout* layout = block.layout();
    if (!layout)
        return {};
    // Text lines count from the start of their block, not of the document.
    const int inBlock = start - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    // A link broken over two lines is marked on its first.
    const int end = qMin(inBlock + int(m_link.size()), line.textStart() + line.textLength());
    // The end is capped at the line's: a link of 12 characters from 40, on a line holding 30 to
    // 47, is measured from 40 to 48, not to 52.
    const qreal x = line.cursorToX(inBlock);
    const QPointF origin = layout->position();
    return QRectF(origin.x() + x, origin.y() + line.y(), line.cursorToX(end) - x, line.height())
        .toAlignedRect();
}

int GuildLinkLine::heightForWidth(int width) const
{
    QTextDocument document;
    fill(document, width);
    // Rounded up, so that a fractional height does not cut the last line.
    return int(std::ceil(document.size().height()));
}

QSize GuildLinkLine::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QSize GuildLinkLine::minimumSizeHint() const
{
    // The height at its natural width; a narrower place asks heightForWidth.
    return {120, heightForWidth(600)};
}

void GuildLinkLine::paintEvent(QPaintEvent*)
{
    QTextDocument document;
    fill(document, width());
    QPainter painter(this);
    document.drawContents(&painter);
    if (showsKeyboardFocus(this)) {
        painter.setPen(QPen(tokensFor(this).ring, 1));
        // A one-pixel pen draws one pixel past the width: a link covering 50 to 89 gets its sides
        // at 48 and 91, two pixels clear on either hand.
        painter.drawRect(linkRect().adjusted(-2, 0, 1, -1));
    }
}

void GuildLinkLine::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(onLink(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void GuildLinkLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onLink(event->position().toPoint())) {
        emit activated();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void GuildLinkLine::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rurevuru

#include "moc_guild_link_line.cpp"
