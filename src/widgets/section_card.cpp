#include "widgets/section_card.h"

#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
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
                         QWidget* parent)
    : QWidget(parent), m_header(new SectionCardHeader(this)),
      m_title(new TextLabel(title, TextRole::TitleMedium)),
      m_description(new TextLabel(description, TextRole::BodyMedium)), m_child(child), m_trailing(trailing)
{
    m_title->setTextFont(appFont(16, 600, -0.32));
    m_title->setLineHeight(1.25);
    m_title->setWordWrap(true);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(m_title);
    texts->addSpacing(6);
    texts->addWidget(m_description);

    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 16, 16, 17); // the last pixel is the hairline
    headerRow->setSpacing(0);
    headerRow->addLayout(texts, 1);
    if (m_trailing) {
        headerRow->addSpacing(12);
        headerRow->addWidget(m_trailing, 0, Qt::AlignTop);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    if (m_child)
        column->addWidget(m_child, 1);

    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

void SectionCard::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void SectionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_section_card.cpp"
