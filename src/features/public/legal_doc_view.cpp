/*
 * Builds a legal or pledge document as one vertical column, where each add call appends at the
 * end, so the order of calls is the reading order. Text made of runs goes through richLabel, which
 * keeps the label together with its source runs in m_rich; applyRuns then turns those runs into
 * what the label shows. That stored source lets setSignedIn switch account-only links later
 * without rebuilding the column. Headings, subheadings, plain bullets and the closing note use
 * styledLabel instead and are given no links.
 */
#include "features/public/legal_doc_view.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/text_runs_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace rurevuru {

namespace {

// The two trailing spaces are the gap between mark and text, since the row layout's own spacing is
// zero.
const QString kBulletMark = QStringLiteral("•  ");

TextLabel* styledLabel(const QString& text, const QFont& font, TokenRef colour, qreal lineHeight)
{
    auto* label = new TextLabel(text, TextRole::BodyMedium);
    label->setTextFont(font);
    label->setLineHeight(lineHeight);
    label->setColorToken(colour);
    label->setWordWrap(true);
    return label;
}

} // namespace

LegalDocView::LegalDocView(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("legalDocView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::lg);
}

TextRunsLabel* LegalDocView::bodyText()
{
    auto* label = new TextRunsLabel;
    label->setTextFont(roleFont(TypeRole::Reading));
    label->setLineHeight(kBodyLineHeight);
    label->setColorToken(&AppTokens::foreground);
    label->setBoldWeight(600);
    return label;
}

// The label is returned without a parent, so the caller must put it in a layout. m_rich keeps a
// bare pointer to it, so it has to live as long as the view uses that list.
TextRunsLabel* LegalDocView::richLabel(const LegalText& text)
{
    TextRunsLabel* label = bodyText();
    connect(label, &TextRunsLabel::linkActivated, this, &LegalDocView::linkActivated);
    m_rich.append({label, text});
    applyRuns(m_rich.last());
    return label;
}

void LegalDocView::applyRuns(const Rich& rich)
{
    QList<TextRun> runs;
    for (const LegalRun& run : rich.text) {
        // A run with needsAccount set and a link of /shared gets an empty link while m_signedIn is
        // false, so its words stay in the sentence as plain text.
        const bool linked = !run.link.isEmpty() && (!run.needsAccount || m_signedIn);
        runs.append(TextRun{.text = run.text, .bold = run.bold, .link = linked ? run.link : QString()});
    }
    rich.label->setRuns(runs);
}

void LegalDocView::addParagraph(const QString& text)
{
    // Plain text becomes a single run, so it is also listed by richTexts.
    addParagraph(LegalText{{text}});
}

void LegalDocView::addParagraph(const LegalText& text)
{
    TextRunsLabel* label = richLabel(text);
    label->setObjectName(QStringLiteral("legalParagraph"));
    m_column->addWidget(label);
}

void LegalDocView::addHeading(const QString& text)
{
    // The legal pages' headings sit between two text roles, at the sizes their design gives them.
    auto* label = styledLabel(text, appFont(16.8, 600), &AppTokens::foreground, 1.3);
    label->setObjectName(QStringLiteral("legalHeading"));
    // A heading that opens the document gets no extra space; later ones get space::md on top of
    // the column's spacing.
    if (m_column->count() > 0)
        m_column->addSpacing(space::md);
    m_column->addWidget(label);
}

void LegalDocView::addSubheading(const QString& text)
{
    auto* label = styledLabel(text, appFont(15.2, 600), &AppTokens::foreground, 1.4);
    label->setObjectName(QStringLiteral("legalSubheading"));
    m_column->addWidget(label);
}

QWidget* LegalDocView::bulletList(const QList<QWidget*>& texts)
{
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    // Layout spacing is a whole number, so 6.4 becomes 6.
    column->setSpacing(int(std::lround(kBulletGap)));
    for (QWidget* text : texts) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* mark = styledLabel(kBulletMark, roleFont(TypeRole::Reading), &AppTokens::foreground, kBodyLineHeight);
        // styledLabel turns wrapping on; the mark has to stay on one line.
        mark->setWordWrap(false);
        layout->addWidget(mark, 0, Qt::AlignTop);
        layout->addWidget(text, 1);
        column->addWidget(row);
    }
    return list;
}

void LegalDocView::addBullets(const QStringList& items)
{
    QList<QWidget*> texts;
    for (const QString& item : items)
        texts.append(styledLabel(item, roleFont(TypeRole::Reading), &AppTokens::foreground, kBodyLineHeight));
    QWidget* list = bulletList(texts);
    list->setObjectName(QStringLiteral("legalBullets"));
    m_column->addWidget(list);
}

void LegalDocView::addRichBullets(const QList<LegalText>& items)
{
    QList<QWidget*> texts;
    for (const LegalText& item : items)
        texts.append(richLabel(item));
    QWidget* list = bulletList(texts);
    list->setObjectName(QStringLiteral("legalRichBullets"));
    m_column->addWidget(list);
}

void LegalDocView::addClosing(const QString& text)
{
    auto* label = styledLabel(text, roleFont(TypeRole::Detail), &AppTokens::mutedForeground, 1.5);
    label->setObjectName(QStringLiteral("legalClosing"));
    m_column->addWidget(label);
}

void LegalDocView::addBlock(QWidget* block)
{
    m_column->addWidget(block);
}

void LegalDocView::setSignedIn(bool signedIn)
{
    if (signedIn == m_signedIn && !m_rich.isEmpty())
        return;
    // Set before the loop because applyRuns reads it; labels added later pick it up too.
    m_signedIn = signedIn;
    for (const Rich& rich : m_rich)
        applyRuns(rich);
}

QList<TextRunsLabel*> LegalDocView::richTexts() const
{
    QList<TextRunsLabel*> out;
    for (const Rich& rich : m_rich)
        out.append(rich.label);
    return out;
}

} // namespace rurevuru

#include "moc_legal_doc_view.cpp"
