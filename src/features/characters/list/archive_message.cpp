/*
 * Measures and paints one wrapped message with a semibold name in its middle. Both jobs build a
 * fresh text document through the same fill function, so the height reported for a width matches
 * the text as painted at that width. Nothing is cached between calls, and the colour is looked up
 * anew on each paint.
 */
#include "features/characters/list/archive_message.h"

#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace rurevuru::characterlist {

namespace {

// The trailing space separates the name from this part, while the next part starts with the
// question mark and follows the name directly.
const QString kBefore = QStringLiteral("Archive ");
const QString kAfter = QStringLiteral(
    "? It will be hidden from your list. You can restore it later from Settings \u2192 Archive.");

// The message laid out at a width; the name is inserted as text, never as markup.
void fill(QTextDocument& document, const QString& name, const QColor& color, qreal width)
{
    // A QTextDocument has a margin by default, which would inset the text and add to the measured
    // height.
    document.setDocumentMargin(0);
    document.setDefaultFont(roleFont(TypeRole::Body));
    document.setTextWidth(width);
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setForeground(color);
    QTextCharFormat strong = plain;
    strong.setFontWeight(QFont::DemiBold);
    QTextBlockFormat block;
    block.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    cursor.insertText(kBefore, plain);
    cursor.insertText(name, strong);
    cursor.insertText(kAfter, plain);
}

} // namespace

ArchiveMessage::ArchiveMessage(const QString& name, QWidget* parent) : QWidget(parent), m_name(name)
{
    setObjectName(QStringLiteral("archiveMessage"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth() for the height instead of relying on the size hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString ArchiveMessage::plainText() const
{
    return kBefore + m_name + kAfter;
}

int ArchiveMessage::heightForWidth(int width) const
{
    QTextDocument document;
    // Black is only a placeholder here, as colour has no effect on the height.
    fill(document, m_name, Qt::black, width);
    // Rounded up, so that a fraction of a pixel does not cut off the last line.
    return int(std::ceil(document.size().height()));
}

QSize ArchiveMessage::sizeHint() const
{
    // Assumes a width of 400 and gives the height that the text needs there.
    return {400, heightForWidth(400)};
}

void ArchiveMessage::paintEvent(QPaintEvent*)
{
    QTextDocument document;
    fill(document, m_name, tokensFor(this).mutedForeground, width());
    QPainter painter(this);
    document.drawContents(&painter);
}

} // namespace rurevuru::characterlist

#include "moc_archive_message.cpp"
