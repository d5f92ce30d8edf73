#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class TextRunsLabel;

// One run of a legal text: plain, a bold lead, or a link to a page of the program. A link
// to a page that needs an account is a link only while someone is signed in.
struct LegalRun
{
    QString text;
    bool bold = false;
    QString link = {};
    bool needsAccount = false;
};
using LegalText = QList<LegalRun>;

// A legal or pledge document: a column of paragraphs, numbered headings, subheadings,
// bullet lists (plain or with bold leads and links) and a closing note, 12 apart.
class LegalDocView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal kBodyLineHeight = 1.6;
    static constexpr qreal kBulletGap = 6.4;

    explicit LegalDocView(QWidget* parent = nullptr);

    void addParagraph(const QString& text);
    void addParagraph(const LegalText& text);
    // LegalHeading: set a little apart from what stands above it.
    void addHeading(const QString& text);
    void addSubheading(const QString& text);
    // LegalBullets.
    void addBullets(const QStringList& items);
    // LegalRichBullets.
    void addRichBullets(const QList<LegalText>& items);
    void addClosing(const QString& text);
    // A block made elsewhere (the pledge's bullets), in the column like the others.
    void addBlock(QWidget* block);

    // Turns the account-only links on or off, in place.
    void setSignedIn(bool signedIn);
    bool isSignedIn() const { return m_signedIn; }

    // Every text that may hold a link, in reading order.
    QList<TextRunsLabel*> richTexts() const;

    // A body-styled text of runs, for blocks made elsewhere.
    static TextRunsLabel* bodyText();

signals:
    void linkActivated(const QString& path);

private:
    struct Rich
    {
        TextRunsLabel* label;
        LegalText text;
    };
    TextRunsLabel* richLabel(const LegalText& text);
    QWidget* bulletList(const QList<QWidget*>& texts);
    void applyRuns(const Rich& rich);

    QVBoxLayout* m_column;
    QList<Rich> m_rich;
    bool m_signedIn = false;
};

} // namespace rurevuru
