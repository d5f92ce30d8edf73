/*
 * Builds and paints the panel in which a new poll is typed. The form decides nothing itself:
 * clicks and choices leave as signals, and the owner answers through setOpen(), setType() and
 * setMulti(). The type and the check item share a row that stands in one or two columns depending
 * on its width. An event filter on that row moves the check item level with the select after each
 * resize.
 */
#include "features/sessions/new_poll_form.h"

#include "features/sessions/poll_form_header.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace rurevuru {

namespace {

constexpr qreal kRadius = 12;

} // namespace

NewPollForm::NewPollForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("newPollForm"));
    m_header = new PollFormHeader;
    m_header->setObjectName(QStringLiteral("newPollToggle"));
    // A click only asks. The form stays as it is until the owner calls setOpen().
    connect(m_header, &QAbstractButton::clicked, this, &NewPollForm::toggleRequested);

    AppTextFieldOptions question;
    question.label = QStringLiteral("Question");
    question.hint = QStringLiteral("Where next? / Pizza or tacos?");
    question.required = true;
    m_question = new AppTextField(question);
    m_question->setObjectName(QStringLiteral("pollQuestion"));
    AppTextFieldOptions options;
    options.label = QStringLiteral("Options");
    options.hint = QStringLiteral("One option per line\nDungeon\nTavern\nTravel north");
    options.minLines = 4;
    options.maxLines = 6;
    options.required = true;
    m_options = new AppTextField(options);
    m_options->setObjectName(QStringLiteral("pollOptions"));
    auto* create =
        appButton(QStringLiteral("Create poll"), {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    create->setObjectName(QStringLiteral("createPoll"));
    connect(create, &QPushButton::clicked, this, &NewPollForm::createRequested);

    // Everything below the header sits in this one widget, so hiding it closes the form while the
    // header stays there to be pressed.
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(space::lg);
    // Creates the select, the check item and the column layout, which the setters and
    // isSideBySide() use without a null check.
    body->addWidget(buildChoices());
    body->addWidget(m_question);
    body->addWidget(m_options);
    // Text for the user only: the form neither counts options nor drops duplicates, so it must be
    // kept in step with the code that does.
    body->addWidget(
        mutedText(QStringLiteral("2–12 options. Duplicate lines are ignored."), TypeRole::Detail));
    body->addWidget(create, 0, Qt::AlignLeft);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::md, space::lg, space::lg);
    column->setSpacing(space::md);
    column->addWidget(m_header);
    column->addWidget(m_body);
}

QWidget* NewPollForm::buildChoices()
{
    QList<AppSelectOption> types;
    // Both texts of an option are the same word, so typeChosen carries just what the user sees.
    for (const char* type : {"Decision", "Food", "Other"})
        types.append({QString::fromLatin1(type), QString::fromLatin1(type)});
    AppSelect::Options settings;
    settings.value = QStringLiteral("Decision");
    settings.label = QStringLiteral("Type");
    m_type = new AppSelect(types, settings);
    m_type->setObjectName(QStringLiteral("pollType"));
    connect(m_type, &AppSelect::changed, this,
            [this](const QVariant& value) { emit typeChosen(value.toString()); });
    m_multi = new AppCheckItem(QStringLiteral("Allow multiple choices"), false,
                               QStringLiteral("Voters can pick more than one option."));
    m_multi->setObjectName(QStringLiteral("pollMulti"));
    connect(m_multi, &AppCheckItem::changed, this, &NewPollForm::multiChosen);
    // The holder gives the check item a top margin that lineUpCheckItem() can change.
    m_multiHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_multiHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(m_multi);

    m_choices = new QWidget;
    m_columns = new SheetColumnsLayout(kSideBySideFrom, 1, 1, m_choices);
    m_columns->addWidget(m_type);
    m_columns->addWidget(m_multiHolder);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Stacked, the row needs more height than side by side, so the layout above has to ask for its
    // height at a given width.
    policy.setHeightForWidth(true);
    m_choices->setSizePolicy(policy);
    // The arrangement depends on the row's own width, so the row's resizes are watched, not the
    // form's.
    m_choices->installEventFilter(this);
    return m_choices;
}

bool NewPollForm::isSideBySide() const
{
    // Once laid out, the row is narrower than the form by the two space::lg side margins, so the
    // form's own width would give the wrong answer near the threshold.
    return m_columns->isSideBySide(m_choices->width());
}

bool NewPollForm::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed; the base class's answer is returned, so the row still handles
    // the event.
    if (watched == m_choices && event->type() == QEvent::Resize)
        lineUpCheckItem();
    return QWidget::eventFilter(watched, event);
}

void NewPollForm::lineUpCheckItem()
{
    // Beside the select the check item starts level with the select's field, under its label.
    const int top = isSideBySide() ? m_type->trigger()->mapTo(m_type, QPoint(0, 0)).y() : 0;
    // If the select's field starts 20 pixels below the select's top, the margin becomes 20. In one
    // column it goes back to 0, or a gap would stay above the check item.
    m_multiHolder->layout()->setContentsMargins(0, top, 0, 0);
}

void NewPollForm::setOpen(bool open)
{
    m_body->setVisible(open);
}

bool NewPollForm::isOpen() const
{
    // isVisible() would also be false while the form or a parent is not on screen; isHidden()
    // tells only what setOpen() asked for.
    return !m_body->isHidden();
}

void NewPollForm::setType(const QString& type)
{
    // The owner hands back the value the user just chose; the check keeps that from setting the
    // select a second time.
    if (m_type->value().toString() != type)
        m_type->setValue(type);
}

void NewPollForm::setMulti(bool multi)
{
    // Guarded for the same reason as in setType().
    if (m_multi->value() != multi)
        m_multi->setValue(multi);
}

void NewPollForm::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A 1 pixel pen is centred on its path. At a width of 100 the path runs from 0.5 to 99.5, so
    // the border fills whole pixels and is not cut off at the edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(path, lerpColor(tokens.muted, tokens.card, 0.5));
    painter.setPen(QPen(tokens.border, 1));
    painter.drawPath(path);
}

} // namespace rurevuru

#include "moc_new_poll_form.cpp"
