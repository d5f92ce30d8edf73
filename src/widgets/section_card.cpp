#include "widgets/section_card.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QPaintEvent>
#include <QPainter>

namespace rurevuru {

namespace {

// The header draws its own bottom hairline.
class SectionCardHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), tokensFor(this).border);
    }
};

} // namespace

SectionCard::SectionCard(const QString& title, const QString& description, QWidget* child, QWidget* trailing,
                         QWidget* parent, SectionStyle style)
    : QWidget(parent), m_header(new SectionCardHeader(this)),
      m_title(new TextLabel(title, TextRole::TitleMedium)),
      m_description(new TextLabel(description, TextRole::BodyMedium)), m_child(child), m_trailing(trailing),
      m_style(style)
{
    const bool sheet = style == SectionStyle::Sheet;
    QFont titleFont = roleFont(TypeRole::Title);
    if (sheet) {
        titleFont = roleFont(TypeRole::Strong);
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    }
    m_title->setTextFont(titleFont);
    m_title->setLineHeight(1.25);
    m_title->setWordWrap(true);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);
    // Only hidden here: showing a widget before it has a parent would open it as a window.
    if (sheet && description.isEmpty())
        m_description->hide();

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    // A sheet card's gap goes with its description when that is hidden.
    texts->setSpacing(sheet ? space::xs : 0);
    texts->addWidget(m_title);
    if (!sheet)
        texts->addSpacing(space::sm);
    texts->addWidget(m_description);

    auto* headerRow = new QHBoxLayout(m_header);
    // The last pixel is the hairline.
    if (sheet)
        headerRow->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl + 1);
    else
        headerRow->setContentsMargins(space::xl, space::xl, space::xl, space::xl + 1);
    headerRow->setSpacing(0);
    headerRow->addLayout(texts, 1);
    if (m_trailing) {
        headerRow->addSpacing(space::lg);
        headerRow->addWidget(m_trailing, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    if (m_child && sheet) {
        auto* padded = new QVBoxLayout();
        padded->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
        padded->addWidget(m_child);
        column->addLayout(padded, 1);
    } else if (m_child) {
        column->addWidget(m_child, 1);
    }

    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

void SectionCard::setDescription(const QString& description)
{
    m_description->setText(description);
    if (m_style == SectionStyle::Sheet)
        m_description->setVisible(!description.isEmpty());
}

void SectionCard::paintEvent(QPaintEvent* event)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card, event->rect());
}

void SectionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
    // A card given static contents (one that grows as rows join) repaints only what a resize
    // uncovers; its rounded bottom follows the size, so the strip that held it or now holds
    // it is painted again too.
    if (testAttribute(Qt::WA_StaticContents))
        repaintRoundedEdges(this, event, kRadius);
}

} // namespace rurevuru

#include "moc_section_card.cpp"
