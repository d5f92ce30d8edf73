/*
 * Stacks an ability's key, score, signed modifier and name in a centred column over a bordered
 * box. The labels are ordinary text labels, while the score is a small widget that places its own
 * glyphs so that all digits take equal room. setScore changes the score and the modifier in the
 * existing children, and the score places its glyphs anew at the next paint.
 */
#include "widgets/ability_score_card.h"

#include "rules/rules.h"
#include "theme/kept_box.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace rurevuru {
namespace {

// A number drawn with every digit in a cell of the widest digit's advance, so that scores
// line up from card to card.
class TabularNumber : public QWidget
{
public:
    TabularNumber(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        m_font = appFont(28, 600);
        const QFontMetricsF metrics(m_font);
        // The widest digit sets the cell for all ten: were a 1 to advance 12 pixels and an 8 to
        // advance 16, both would stand in cells of 16.
        for (char digit = '0'; digit <= '9'; ++digit)
            m_cell = qMax(m_cell, metrics.horizontalAdvance(QLatin1Char(digit)));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The taller of 1.1 times the font size (30.8, so 31 pixels) and the font's own height, so
        // that no digit is cut.
        setFixedHeight(int(std::ceil(qMax(28 * 1.1, metrics.height()))));
    }

    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        // An invalid size equals no widget's size, so the next paint calls place() even though the
        // widget itself has not been resized.
        m_placedFor = QSize();
        updateGeometry();
        update();
    }

    // Counts a whole cell for each character, a minus sign too, though place() gives a character
    // that is no digit just its own advance.
    QSize sizeHint() const override { return {int(std::ceil(m_cell * m_text.size())), height()}; }

protected:
    // The digits are shaped and placed once for a text and a size, not at every paint.
    void paintEvent(QPaintEvent*) override
    {
        if (m_placedFor != size())
            place();
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(tokensFor(this).foreground);
        for (const QGlyphRun& run : m_glyphs)
            painter.drawGlyphRun(QPointF(), run);
    }

private:
    void place()
    {
        m_placedFor = size();
        m_glyphs.clear();
        const QFontMetricsF metrics(m_font);
        // Centres the row of cells: two digits in cells of 16 within a width of 60 start at (60 -
        // 32) / 2 = 14.
        qreal x = (width() - m_cell * m_text.size()) / 2;
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        for (const QChar c : m_text) {
            const qreal advance = metrics.horizontalAdvance(c);
            const qreal slot = c.isDigit() ? m_cell : advance;
            QTextLayout layout(QString(c), m_font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            // A digit narrower than its cell is centred in it. The glyph positions already count
            // from the top of their line down to the baseline, so the offset added is that top;
            // adding the baseline itself would drop the glyphs by an ascent.
            const QPointF at(x + (slot - advance) / 2, baseline - metrics.ascent());
            for (QGlyphRun run : layout.glyphRuns()) {
                QList<QPointF> positions = run.positions();
                for (QPointF& position : positions)
                    position += at;
                run.setPositions(positions);
                m_glyphs.append(run);
            }
            x += slot;
        }
    }

    QString m_text;
    QFont m_font;
    qreal m_cell = 0;
    // The size that m_glyphs was placed for.
    QSize m_placedFor;
    QList<QGlyphRun> m_glyphs;
};

TextLabel* centredLabel(const QString& text, TextRole role, QWidget* parent)
{
    auto* label = new TextLabel(text, role, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

AbilityScoreCard::AbilityScoreCard(const QString& ability, int score, int modifier, const QString& name,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(0);

    m_key = centredLabel(ability, TextRole::LabelSmall, this);
    m_key->setTextFont(appFont(12, 600, 0.8));
    m_key->setUpperCase(true);
    column->addWidget(m_key);
    column->addSpacing(4);
    m_score = new TabularNumber(QString::number(score), this);
    column->addWidget(m_score);
    m_modifier = centredLabel(signedNumber(modifier), TextRole::TitleMedium, this);
    column->addWidget(m_modifier);
    m_name = centredLabel(name, TextRole::LabelSmall, this);
    column->addWidget(m_name);
}

AbilityScoreCard* AbilityScoreCard::forScore(const QString& ability, int score, const QString& name,
                                             QWidget* parent)
{
    return new AbilityScoreCard(ability, score, abilityModifier(score), name, parent);
}

// The modifier is shown as given and not worked out from the score, so the caller passes a pair
// that belongs together.
void AbilityScoreCard::setScore(int score, int modifier)
{
    // The header knows m_score as a plain QWidget because TabularNumber is local to this source;
    // the cast holds as long as the constructor puts nothing else there.
    static_cast<TabularNumber*>(m_score)->setText(QString::number(score));
    m_modifier->setText(signedNumber(modifier));
}

QString AbilityScoreCard::scoreText() const
{
    return static_cast<TabularNumber*>(m_score)->text();
}

// Six of these stand on a sheet, drawn again whenever a dialog closes over it: the box is a
// picture kept for its size and colours.
void AbilityScoreCard::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    const QPixmap box = keptBox(this, 10, t.background, t.border);
    QPainter painter(this);
    painter.drawPixmap(0, 0, box);
}

} // namespace rurevuru

#include "moc_ability_score_card.cpp"
