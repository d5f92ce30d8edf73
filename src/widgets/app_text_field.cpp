/*
 * Wraps either a one-line or a multi-line editor in a labelled field, and gives both the same
 * text, focus and change interface. The constructor creates exactly one of the two, and the other
 * methods tell which by testing m_multi. The multi-line editor grows and shrinks with its wrapped
 * text: edits, setText, showing and resizing all lead to fitLines, which sets its height.
 */
#include "widgets/app_text_field.h"

#include "theme/app_theme.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <cmath>

namespace rurevuru {
namespace {

// Inner padding of a multi-line input: 8 above and below the text, as a one-line input.
constexpr int kMultiVerticalInset = 8;

} // namespace

AppTextField::AppTextField(const AppTextFieldOptions& options, QWidget* parent)
    : AppField(nullptr, options.label, options.description, options.required, parent),
      m_autofocus(options.autofocus)
{
    const int minLines = options.minLines.value_or(1);
    const bool multi = minLines > 1 || options.maxLines > 1;
    const QFont font = appFont(14, 400);
    if (multi) {
        m_minLines = qMax(1, minLines);
        // The maximum is raised to the minimum when it is smaller, so minLines 3 with maxLines 1
        // gives a fixed 3 lines and qBound in fitLines gets a valid range.
        m_maxLines = qMax(m_minLines, options.maxLines);
        m_multi = new QPlainTextEdit(this);
        m_multi->setFont(font);
        m_multi->setPlaceholderText(options.hint);
        m_multi->setPlainText(options.initialValue);
        m_multi->setEnabled(options.enabled);
        m_multi->setTabChangesFocus(true);
        m_multi->document()->setDocumentMargin(4);
        m_multi->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_multi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Connected after the initial text is set, so that text is not reported as a change. The
        // height is fitted before the signal goes out, so listeners see the new size.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            fitLines();
            emit textChanged(m_multi->toPlainText());
        });
        m_multi->installEventFilter(this);
        if (options.numeric)
            m_multi->setInputMethodHints(Qt::ImhDigitsOnly);
        setChild(m_multi);
        fitLines();
    } else {
        m_line = new QLineEdit(this);
        m_line->setFont(font);
        m_line->setPlaceholderText(options.hint);
        m_line->setText(options.initialValue);
        m_line->setEnabled(options.enabled);
        if (options.obscureText)
            m_line->setEchoMode(QLineEdit::Password);
        if (options.validator != nullptr)
            m_line->setValidator(options.validator);
        if (options.numeric)
            m_line->setInputMethodHints(Qt::ImhDigitsOnly);
        m_line->setFixedHeight(36);
        // textEdited fires for user edits and not for setText, which matches the blocked signal of
        // the multi-line case.
        connect(m_line, &QLineEdit::textEdited, this, &AppTextField::textChanged);
        connect(m_line, &QLineEdit::returnPressed, this, [this] { emit submitted(m_line->text()); });
        setChild(m_line);
    }
    setFocusProxy(input());
}

QWidget* AppTextField::input() const
{
    return m_multi != nullptr ? static_cast<QWidget*>(m_multi) : static_cast<QWidget*>(m_line);
}

QString AppTextField::text() const
{
    return m_multi != nullptr ? m_multi->toPlainText() : m_line->text();
}

void AppTextField::setText(const QString& text)
{
    if (text == this->text())
        return;
    if (m_multi != nullptr) {
        // The blocker also silences the handler that refits the height, hence the explicit
        // fitLines below.
        const QSignalBlocker blocker(m_multi);
        m_multi->setPlainText(text);
        fitLines();
    } else {
        m_line->setText(text);
    }
}

void AppTextField::showEvent(QShowEvent* event)
{
    AppField::showEvent(event);
    if (m_autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        // Waits for the event loop so the show event finishes first; the guarded pointer covers an
        // input deleted meanwhile.
        QTimer::singleShot(0, input(), [widget = QPointer<QWidget>(input())] {
            if (widget)
                widget->setFocus(Qt::OtherFocusReason);
        });
    }
    if (m_multi != nullptr)
        fitLines();
}

bool AppTextField::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the resize before the editor does, so the text is not yet wrapped to the new
    // width; the zero timer counts the lines afterwards.
    if (watched == m_multi && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { fitLines(); });
    return AppField::eventFilter(watched, event);
}

void AppTextField::fitLines()
{
    if (m_multi == nullptr)
        return;
    // Count the wrapped lines of the document at the input's current width.
    int lines = 0;
    // A block with no laid-out lines still counts as one.
    for (QTextBlock block = m_multi->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() != nullptr ? block.layout()->lineCount() : 1);
    m_visibleLines = qBound(m_minLines, lines, m_maxLines);
    const qreal lineHeight = 14 * 1.25;
    // One line gives 18 + 16 + 2 = 36, the height of the one-line input; three give 53 + 16 + 2 =
    // 71.
    const int height = int(std::ceil(m_visibleLines * lineHeight)) + 2 * kMultiVerticalInset + 2;
    m_multi->setFixedHeight(height);
    m_multi->setVerticalScrollBarPolicy(lines > m_maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

} // namespace rurevuru

#include "moc_app_text_field.cpp"
