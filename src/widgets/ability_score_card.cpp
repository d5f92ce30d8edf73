#include "widgets/ability_score_card.h"

#include "rules/rules.h"
#include "theme/box_shadow_painter.h"
#include "theme/kept_text.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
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
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(qMax(28 * 1.1, QFontMetricsF(m_font).height()))));
    }

    QString text() const { return m_text; }
    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return {int(std::ceil(cell() * m_text.size())), height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(m_font);
        painter.setPen(tokensFor(this).foreground);
        const QFontMetricsF metrics(m_font);
        const qreal width = cell() * m_text.size();
        qreal x = (this->width() - width) / 2;
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        for (const QChar c : m_text) {
            const qreal advance = metrics.horizontalAdvance(c);
            const qreal slot = c.isDigit() ? cell() : advance;
            drawTextKept(painter, QPointF(x + (slot - advance) / 2, baseline), QString(c));
            x += slot;
        }
    }

private:
    qreal cell() const
    {
        const QFontMetricsF metrics(m_font);
        qreal widest = 0;
        for (char digit = '0'; digit <= '9'; ++digit)
            widest = qMax(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
        return widest;
    }

    QString m_text;
    QFont m_font;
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

void AbilityScoreCard::setScore(int score, int modifier)
{
    static_cast<TabularNumber*>(m_score)->setText(QString::number(score));
    m_modifier->setText(signedNumber(modifier));
}

QString AbilityScoreCard::scoreText() const
{
    return static_cast<TabularNumber*>(m_score)->text();
}

void AbilityScoreCard::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), 10, t.background, t.border);
}

} // namespace rurevuru

#include "moc_ability_score_card.cpp"
