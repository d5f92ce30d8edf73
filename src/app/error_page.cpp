/*
 * Builds a page from a painted bar and, centred in the space below it, a message over a button.
 * The constructor wires everything up; a click only re-emits as homeRequested, so whoever connects
 * to that signal does the navigating. Both paint handlers ask for their colours at each paint and
 * keep none.
 */
#include "app/error_page.h"

#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/theme_controller.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kBarHeight = 56;

// The bar across the top of the page, with nothing in it.
class EmptyTopBar : public QWidget
{
public:
    explicit EmptyTopBar(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(kBarHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.fillRect(rect(), tokens.card);
        // Painted over the card colour as the bar's own bottom row: y = 55 at a height of 56.
        painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
    }
};

} // namespace

ErrorPage::ErrorPage(QWidget* parent)
    : QWidget(parent), m_bar(new EmptyTopBar), m_text(new QLabel),
      m_home(new QPushButton(QStringLiteral("Home")))
{
    setObjectName(QStringLiteral("ErrorPage"));
    // Markup characters in an error text show as they are instead of being interpreted.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setFont(AppTheme::textFont(TextRole::BodyMedium));
    setButtonVariant(m_home, ButtonVariant::Text);
    connect(m_home, &QPushButton::clicked, this, &ErrorPage::homeRequested);

    auto* center = new QVBoxLayout;
    center->setContentsMargins(24, 24, 24, 24);
    center->setSpacing(12);
    center->addStretch(1);
    center->addWidget(m_text);
    center->addWidget(m_home, 0, Qt::AlignHCenter);
    center->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The widgets were made without a parent; adding them to the layouts makes this page their
    // owner.
    layout->addWidget(m_bar);
    layout->addLayout(center, 1);
    setErrorText(QString());
}

void ErrorPage::setErrorText(const QString& text)
{
    // The fallback goes into the label itself, so errorText() returns it too after an empty text.
    m_text->setText(text.isEmpty() ? QStringLiteral("page not found") : text);
}

QString ErrorPage::errorText() const
{
    return m_text->text();
}

void ErrorPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), tokensFor(this).background);
}

} // namespace rurevuru

#include "moc_error_page.cpp"
