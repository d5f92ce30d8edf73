#include "features/campaigns/list/campaign_accordion.h"

#include "theme/focus_ring.h"
#include "theme/icon_view.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/cached_box_layout.h"
#include "widgets/rounded_outline.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace rurevuru {

namespace {

// The tappable part of the header: rounded corners, tinted while hovered or while focus
// arrived by keyboard. Focus from a click shows nothing: it stays on the header after the
// mouse moved on (to the trailing button, say), and the tint would stay with it.
class AccordionHeaderButton : public QAbstractButton
{
public:
    AccordionHeaderButton()
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalHeightForWidth(width) : -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_hovered && !showsKeyboardFocus(this))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, withOpacity(tokensFor(this).accent, 0.5));
    }
    void enterEvent(QEnterEvent* event) override
    {
        m_hovered = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        m_hovered = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        // A header hidden under the mouse gets no leave event.
        m_hovered = false;
        QAbstractButton::hideEvent(event);
    }

private:
    bool m_hovered = false;
};

// The body's frame draws the hairline above the body.
class AccordionBodyFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), tokensFor(this).border);
    }
};

} // namespace

CampaignAccordion::CampaignAccordion(const QString& label, const QString& subtitle,
                                     std::function<QWidget*()> makeBody, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_makeBody(std::move(makeBody)), m_trailing(trailing)
{
    auto* header = new AccordionHeaderButton;
    m_header = header;
    m_chevron = new IconView(IconId(IconName::chevronRight), 16, &AppTokens::mutedForeground);
    m_chevron->setFixedSize(16, 20); // centred on the label's first line
    m_label = new TextLabel(label, TextRole::TitleLarge);
    m_label->setTextFont(roleFont(TypeRole::Title));
    m_label->setLineHeight(1.25);
    m_label->setWordWrap(true);
    m_subtitle = new TextLabel(subtitle, TextRole::BodyMedium);
    m_subtitle->setTextFont(roleFont(TypeRole::Body));
    m_subtitle->setLineHeight(1.4);
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::sm);
    texts->addWidget(m_label);
    texts->addWidget(m_subtitle);
    auto* tappable = new QHBoxLayout(header);
    tappable->setContentsMargins(0, 0, 0, 0);
    tappable->setSpacing(space::md);
    tappable->addWidget(m_chevron, 0, Qt::AlignTop);
    tappable->addLayout(texts, 1);
    connect(header, &QAbstractButton::clicked, this, &CampaignAccordion::toggled);

    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    headerRow->setSpacing(space::lg);
    headerRow->addWidget(header, 1);
    if (m_trailing)
        headerRow->addWidget(m_trailing, 0, Qt::AlignTop);

    m_bodyFrame = new AccordionBodyFrame;
    // When a row is added to an open section, only what it uncovers and the rounded bottom
    // edge are repainted, not everything the section shows (see repaintRoundedEdges).
    setAttribute(Qt::WA_StaticContents);
    m_bodyFrame->setAttribute(Qt::WA_StaticContents);
    auto* bodyLayout = new CachedBoxLayout(QBoxLayout::TopToBottom, m_bodyFrame);
    bodyLayout->setNeverSqueeze(true);
    m_bodyLayout = bodyLayout;
    m_bodyLayout->setContentsMargins(space::xl, 15, space::xl,
                                     space::xl); // one pixel of hairline, then 14 above the body
    m_bodyFrame->hide();

    // A section that did not change answers the page's measuring from memory, so an edit
    // in one section does not measure the others again.
    auto* column = new CachedBoxLayout(QBoxLayout::TopToBottom, this);
    column->setNeverSqueeze(true);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(headerRow);
    column->addWidget(m_bodyFrame);
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

void CampaignAccordion::setOpen(bool open)
{
    if (open == isOpen())
        return;
    if (open) {
        m_body = m_makeBody ? m_makeBody() : nullptr;
        if (!m_body)
            m_body = new QWidget;
        // Bodies draw through their children only, so growing one repaints no more than it uncovers.
        m_body->setAttribute(Qt::WA_StaticContents);
        m_bodyLayout->addWidget(m_body);
        showBodyLater(m_body, 2);
    } else {
        m_bodyFrame->hide();
        delete m_body;
        m_body = nullptr;
    }
    m_chevron->setIcon(IconId(open ? IconName::chevronDown : IconName::chevronRight));
    m_outline->raise();
}

void CampaignAccordion::showBodyLater(QWidget* body, int turns)
{
    // Made, styled, laid out and shown in the click's turn, a long body took more than a
    // frame: it is made now, out of sight in its hidden frame, styled in the next turn (as
    // Qt styles a new widget) and shown in the one after.
    QPointer<QWidget> made(body);
    QTimer::singleShot(0, this, [this, made, turns] {
        if (made.isNull() || made != m_body)
            return; // closed meanwhile
        if (turns > 1)
            showBodyLater(made, turns - 1);
        else
            m_bodyFrame->show();
    });
}

bool CampaignAccordion::bodyShown() const
{
    return m_body != nullptr && !m_bodyFrame->isHidden();
}

void CampaignAccordion::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

QString CampaignAccordion::label() const
{
    return m_label->text();
}

QString CampaignAccordion::subtitle() const
{
    return m_subtitle->text();
}

void CampaignAccordion::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void CampaignAccordion::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    repaintRoundedEdges(this, event, kRadius);
    static_cast<RoundedOutline*>(m_outline)->cover();
}

} // namespace rurevuru

#include "moc_campaign_accordion.cpp"
