/*
 * Lays out and paints a titled card: a header row with a hairline, then a padded body that is left
 * out when there is no child. The widget paints its own rounded surface, while the border belongs
 * to a separate outline child that is fitted again after each resize. The constructor does the
 * whole arrangement; afterwards only the subtitle can be changed through this class.
 */
#include "features/characters/sheet_section.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QPainter>

namespace rurevuru {
namespace {

// The header draws the hairline under itself.
class SectionHeader : public QWidget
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

SheetSection::SheetSection(const QString& title, const QString& subtitle, QWidget* child, QWidget* action,
                           QWidget* parent)
    : QWidget(parent), m_title(new TextLabel(title, TextRole::TitleMedium)),
      m_subtitle(new TextLabel(subtitle, TextRole::BodySmall)), m_child(child), m_action(action)
{
    QFont titleFont = AppTheme::textFont(TextRole::TitleMedium);
    titleFont.setWeight(QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    m_title->setTextFont(titleFont);
    m_title->setLineHeight(1.25);
    m_title->setWordWrap(true);
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setWordWrap(true);
    // Only hidden here: showing a widget before it has a parent would open it as a window.
    if (subtitle.isEmpty())
        m_subtitle->hide();

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::xs);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);

    auto* header = new SectionHeader(this);
    auto* headerRow = new QHBoxLayout(header);
    // The texts end 15 pixels above the header's bottom edge: 14 stay clear and SectionHeader
    // fills the last one.
    headerRow->setContentsMargins(space::xl, space::lgXl, space::xl, 15); // the last pixel is the hairline
    headerRow->setSpacing(space::lg);
    // The texts take all the spare width, which pushes the action to the right end.
    headerRow->addLayout(texts, 1);
    if (m_action)
        headerRow->addWidget(m_action, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    if (m_child) {
        auto* padded = new QVBoxLayout();
        padded->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
        padded->addWidget(m_child);
        // The body gets the extra height; the header has no stretch.
        column->addLayout(padded, 1);
    }
    // Created after the header and the child are in place, so it stacks above them.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

// An empty subtitle is hidden, so its spacing under the title goes too. Showing it is fine here
// because the label has had a parent since the constructor.
void SheetSection::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void SheetSection::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void SheetSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_sheet_section.cpp"
