#include "widgets/page_header.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QEvent>

namespace rurevuru {

namespace {

int heightAt(const QWidget* widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

} // namespace

PageHeader::PageHeader(const QString& description, QWidget* actions, QWidget* parent)
    : QWidget(parent), m_text(new TextLabel(description, TextRole::BodyMedium, this)), m_actions(actions)
{
    m_text->setColorToken(&AppTokens::mutedForeground);
    m_text->setLineHeight(1.4);
    m_text->setWordWrap(true);
    if (m_actions)
        m_actions->setParent(this);
    // Its height comes from its width: a fixed vertical policy would hold it to the height
    // of its widest, single-line form.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

PageHeader::PageHeader(const QString& title, const QString& description, QWidget* actions, QWidget* parent)
    : PageHeader(description, actions, parent)
{
    m_title = new TextLabel(title, TextRole::HeadlineLarge, this);
    m_title->setTextFont(roleFont(TypeRole::Display));
    m_title->setLineHeight(1.2);
    m_title->setWordWrap(true);
    m_text->setLineHeight(typeStyle(TypeRole::Body).lineHeight);
}

QString PageHeader::description() const
{
    return m_text->text();
}

void PageHeader::setDescription(const QString& description)
{
    m_text->setText(description);
    updateGeometry();
}

bool PageHeader::isRowLayout() const
{
    return m_actions && width() >= kRowMinWidth;
}

PageHeader::Geometry PageHeader::texts(int width) const
{
    Geometry g;
    int top = 0;
    if (m_title) {
        g.title = QRect(0, 0, width, heightAt(m_title, width));
        top = g.title.bottom() + 1 + space::sm;
    }
    g.text = QRect(0, top, width, heightAt(m_text, width));
    g.height = g.text.bottom() + 1;
    return g;
}

PageHeader::Geometry PageHeader::compute(int width) const
{
    if (!m_actions || m_actions->isHidden())
        return texts(width);
    if (width >= kRowMinWidth) {
        // Untitled, the text and the actions each get half of what the gap leaves; the actions
        // keep to the top-right corner of their half.
        const int half = (width - kGap) / 2;
        const int actionsWidth = m_title ? qMin(m_actions->sizeHint().width(), width)
                                         : qMin(m_actions->sizeHint().width(), width - kGap - half);
        Geometry g = texts(m_title ? qMax(0, width - kGap - actionsWidth) : half);
        g.actions = QRect(width - actionsWidth, 0, actionsWidth, heightAt(m_actions, actionsWidth));
        g.height = qMax(g.height, g.actions.height());
        return g;
    }
    const int actionsWidth = m_title ? width : qMin(m_actions->sizeHint().width(), width);
    Geometry g = texts(width);
    g.actions = QRect(0, g.height + kGap, actionsWidth, heightAt(m_actions, actionsWidth));
    g.height = g.actions.bottom() + 1;
    return g;
}

int PageHeader::heightForWidth(int width) const
{
    return compute(width).height;
}

QSize PageHeader::sizeHint() const
{
    int width = m_text->sizeHint().width();
    if (m_title)
        width = qMax(width, m_title->sizeHint().width());
    if (m_actions)
        width = qMax(kRowMinWidth, width + kGap + m_actions->sizeHint().width());
    return {width, compute(width).height};
}

QSize PageHeader::minimumSizeHint() const
{
    int width = m_text->minimumSizeHint().width();
    if (m_title)
        width = qMax(width, m_title->minimumSizeHint().width());
    if (m_actions)
        width = qMax(width, m_actions->minimumSizeHint().width());
    // The height at the narrowest width is a column of single letters: as a minimum it made
    // windows and scrolled pages that hold a header far taller than they need. Layouts give
    // the header its height for the width it gets; the minimum is its height when it has
    // the width it asks for.
    return {width, compute(sizeHint().width()).height};
}

bool PageHeader::event(QEvent* event)
{
    // A child whose size hint changed (new buttons, new text) asks for a new layout.
    if (event->type() == QEvent::LayoutRequest) {
        placeChildren();
        updateGeometry();
    }
    return QWidget::event(event);
}

void PageHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void PageHeader::placeChildren()
{
    const Geometry g = compute(width());
    if (m_title)
        m_title->setGeometry(g.title);
    m_text->setGeometry(g.text);
    if (m_actions)
        m_actions->setGeometry(g.actions);
    if (g.height != height())
        updateGeometry();
}

} // namespace rurevuru

#include "moc_page_header.cpp"
