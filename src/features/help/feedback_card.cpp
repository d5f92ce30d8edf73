#include "features/help/feedback_card.h"

#include "features/help/feedback_rules.h"
#include "theme/app_theme.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/banner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kSendIconSize = 16;
constexpr int kSpinnerSize = 14;

TextLabel* fieldLabel(const QString& text, TypeRole role, TokenRef colour)
{
    auto* label = new TextLabel(text, TextRole::BodyMedium);
    label->setTextFont(roleFont(role));
    label->setColorToken(colour);
    return label;
}

TextLabel* hintLine(const QString& text)
{
    auto* hint = new TextLabel(text, TextRole::BodyMedium);
    applyRole(hint, TypeRole::Caption);
    hint->setColorToken(&AppTokens::mutedForeground);
    hint->setWordWrap(true);
    return hint;
}

QList<AppSelectOption> categoryOptions()
{
    QList<AppSelectOption> options;
    for (const FeedbackCategory& category : feedbackCategories())
        options.append({category.value, category.label});
    return options;
}

} // namespace

FeedbackCard::FeedbackCard(QWidget* parent)
    : SectionCard(QStringLiteral("Feedback"),
                  QStringLiteral("Questions, bugs, and ideas go to the site admin. We read every note."),
                  buildBody(), nullptr, parent)
{
    setObjectName(QStringLiteral("feedbackCard"));
    wire();
    // The card and its header paint with the page's first frame; the form's fields, most of
    // its painting, follow a turn later in the room they hold meanwhile.
    QSizePolicy held = body()->sizePolicy();
    held.setRetainSizeWhenHidden(true);
    body()->setSizePolicy(held);
    body()->hide();
    installEventFilter(this);
}

void FeedbackCard::showForm()
{
    if (!m_formHeld)
        return;
    m_formHeld = false;
    body()->show();
}

QWidget* FeedbackCard::buildBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::lg, space::xl, space::xl);
    column->setSpacing(0);

    column->addWidget(fieldLabel(QStringLiteral("Type"), TypeRole::Label, &AppTokens::foreground));
    column->addSpacing(space::sm);
    AppSelect::Options selectOptions;
    selectOptions.value = QStringLiteral("question");
    auto* select = new AppSelect(categoryOptions(), selectOptions);
    select->setObjectName(QStringLiteral("feedbackType"));
    column->addWidget(select);

    column->addSpacing(space::lgXl);
    column->addWidget(fieldLabel(QStringLiteral("Message"), TypeRole::Body, &AppTokens::foreground));
    column->addSpacing(space::sm);
    AppTextFieldOptions messageOptions;
    messageOptions.hint = QStringLiteral("What happened, what you expected, or what you’d like next…");
    messageOptions.minLines = 5;
    messageOptions.maxLines = 8;
    auto* message = new AppTextField(messageOptions);
    message->setObjectName(QStringLiteral("feedbackMessage"));
    column->addWidget(message);
    auto* under = new QHBoxLayout;
    under->setContentsMargins(0, space::xs, 0, 0);
    under->addWidget(hintLine(QStringLiteral("At least 10 characters. Don’t include passwords.")), 1);
    auto* counter = hintLine(FeedbackRules::counter(0));
    counter->setObjectName(QStringLiteral("feedbackCounter"));
    counter->setWordWrap(false);
    counter->setTabularFigures(true);
    // A fixed size, so a changing count never asks the card, and the page, to lay out again.
    counter->setFixedSize(QFontMetrics(counter->textFont()).horizontalAdvance(QStringLiteral("0000/0000")) +
                              2,
                          counter->sizeHint().height());
    counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    under->addWidget(counter, 0, Qt::AlignTop);
    column->addLayout(under);

    column->addSpacing(space::lgXl);
    auto* pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->setSpacing(0);
    pageRow->addWidget(fieldLabel(QStringLiteral("Page "), TypeRole::Body, &AppTokens::foreground));
    pageRow->addWidget(fieldLabel(QStringLiteral("(optional)"), TypeRole::Body, &AppTokens::mutedForeground));
    pageRow->addStretch(1);
    column->addLayout(pageRow);
    column->addSpacing(space::sm);
    AppTextFieldOptions pageOptions;
    pageOptions.hint = QStringLiteral("/characters/…");
    pageOptions.initialValue = QStringLiteral("/help");
    auto* page = new AppTextField(pageOptions);
    page->setObjectName(QStringLiteral("feedbackPage"));
    column->addWidget(page);
    column->addSpacing(space::xs);
    column->addWidget(hintLine(QStringLiteral("A path helps when something is wrong on a specific screen.")));

    column->addSpacing(space::xl);
    // The icon is managed by the card: while sending, a spinner takes its place.
    QPushButton* send = appButton(QStringLiteral("Send feedback"),
                                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("feedbackSend")});
    column->addWidget(send, 0, Qt::AlignLeft);

    // What a send came to stands under the button that sent it, in room of its own: showing
    // it moves none of the fields above, nor the button under the pointer.
    for (const bool isError : {true, false}) {
        // The banner and the 12 above it come and go together.
        auto* box = new QWidget;
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, space::lg, 0, 0);
        auto* banner = new Banner(QString(), isError);
        banner->setObjectName(isError ? QStringLiteral("feedbackError") : QStringLiteral("feedbackSuccess"));
        boxLayout->addWidget(banner);
        column->addWidget(box);
    }
    return body;
}

void FeedbackCard::wire()
{
    m_error = body()->findChild<Banner*>(QStringLiteral("feedbackError"));
    m_success = body()->findChild<Banner*>(QStringLiteral("feedbackSuccess"));
    m_typeSelect = body()->findChild<AppSelect*>(QStringLiteral("feedbackType"));
    m_message = body()->findChild<AppTextField*>(QStringLiteral("feedbackMessage"));
    m_counter = body()->findChild<TextLabel*>(QStringLiteral("feedbackCounter"));
    m_page = body()->findChild<AppTextField*>(QStringLiteral("feedbackPage"));
    m_send = body()->findChild<QPushButton*>(QStringLiteral("feedbackSend"));
    m_spinner = new AppSpinner(kSpinnerSize, m_send);
    m_spinner->setColorToken(&AppTokens::primaryForeground);
    m_spinner->hide();
    m_send->installEventFilter(this);
    showBanners({}, {});
    applySendIcon();
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, this, [this] { applySendIcon(); });

    connect(m_typeSelect, &AppSelect::changed, this, [this](const QVariant& value) {
        if (!value.isValid() || value.toString().isEmpty())
            return;
        m_type = value.toString();
        m_typeSelect->setValue(value);
    });
    connect(m_message, &AppTextField::textChanged, this, [this] { keepWithinLimit(); });
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (!m_sending)
            emit sendRequested();
    });
}

// The input has no limit of its own: what goes past it is taken back out right away, from
// where the caret is, so typing stops at the limit and a paste keeps its beginning.
void FeedbackCard::keepWithinLimit()
{
    QPlainTextEdit* edit = m_message->plainTextEdit();
    const QString text = edit->toPlainText();
    const FeedbackRules::Cut cut = FeedbackRules::cut(text, edit->textCursor().position());
    if (cut.count > 0) {
        QTextCursor cursor(edit->document());
        cursor.setPosition(cut.start);
        cursor.setPosition(cut.start + cut.count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText(); // emits textChanged again, now within the limit
        return;
    }
    m_counter->setText(FeedbackRules::counter(int(text.size())));
}

QString FeedbackCard::message() const
{
    return m_message->text();
}

void FeedbackCard::clearMessage()
{
    // Setting a multi-line field's text announces no edit, so the counter is told here.
    m_message->setText(QString());
    m_counter->setText(FeedbackRules::counter(0));
}

QString FeedbackCard::pagePath() const
{
    return m_page->text();
}

void FeedbackCard::setSending(bool sending)
{
    m_sending = sending;
    // A disabled button hands its focus to the next control, and the page would scroll
    // there, cards away from the form; the message field is the natural place instead.
    if (sending && m_send->hasFocus())
        m_message->input()->setFocus(Qt::OtherFocusReason);
    m_send->setEnabled(!sending);
    m_send->setText(sending ? QStringLiteral("Sending…") : QStringLiteral("Send feedback"));
    applySendIcon();
    m_spinner->setVisible(sending);
    placeSpinner();
}

void FeedbackCard::applySendIcon()
{
    paintButtonIcon(m_send, ButtonVariant::Filled, IconId("send"), kSendIconSize);
    if (m_sending) {
        // An empty icon of the same size keeps the label where it was; the spinner covers it.
        QPixmap blank(m_send->iconSize());
        blank.fill(Qt::transparent);
        m_send->setIcon(QIcon(blank));
    }
}

void FeedbackCard::showBanners(const QString& error, const QString& success)
{
    m_error->setText(error);
    m_error->parentWidget()->setVisible(!error.isEmpty());
    m_success->setText(success);
    m_success->parentWidget()->setVisible(!success.isEmpty());
}

bool FeedbackCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_send && event->type() == QEvent::Resize)
        placeSpinner();
    if (watched == this && event->type() == QEvent::Paint) {
        removeEventFilter(this);
        QTimer::singleShot(0, this, &FeedbackCard::showForm);
    }
    return SectionCard::eventFilter(watched, event);
}

// Where the button draws its icon: the icon and the label are centred together.
void FeedbackCard::placeSpinner()
{
    if (!m_spinner->isVisible())
        return;
    QStyleOptionButton option;
    option.initFrom(m_send);
    option.text = m_send->text();
    option.iconSize = m_send->iconSize();
    const QRect contents = m_send->style()->subElementRect(QStyle::SE_PushButtonContents, &option, m_send);
    const int label = option.fontMetrics.horizontalAdvance(option.text);
    const int left = contents.left() + (contents.width() - option.iconSize.width() - label) / 2;
    m_spinner->setGeometry(left + (kSendIconSize - kSpinnerSize) / 2, (m_send->height() - kSpinnerSize) / 2,
                           kSpinnerSize, kSpinnerSize);
}

} // namespace rurevuru

#include "moc_feedback_card.cpp"
