#include "widgets/app_field.h"

#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

// Shows or hides a part of the field. A part never hidden shows with the field; showing it
// again would style it at once, before the field has its place in the window, where it is
// styled again.
void showPart(QWidget* part, bool visible)
{
    if (part->isVisibleTo(part->parentWidget()) != visible)
        part->setVisible(visible);
}

// The room between the caption and the input, and between the input and the description.
constexpr int kGap = 8;

} // namespace

AppField::AppField(QWidget* child, const QString& label, const QString& description, bool required,
                   QWidget* parent)
    : QWidget(parent), m_label(label), m_description(description), m_required(required)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // The caption stands alone until a required mark needs a row beside it.
    m_caption = new TextLabel(this);
    m_caption->setTextFont(roleFont(TypeRole::Label));
    m_caption->setLineHeight(1.0);
    m_caption->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_captionGap = new QSpacerItem(0, kGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->addWidget(m_caption);
    m_layout->addItem(m_captionGap);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setChild(child);
    refresh();
}

TextLabel* AppField::requiredMark() const
{
    return makeMark(false);
}

TextLabel* AppField::descriptionLabel() const
{
    return makeDescription(false);
}

// The mark and the description are made the first time a field needs them (or they are
// asked for): most fields have neither, and every widget a form makes is styled and laid out
// when the form opens. One made to show is never hidden first: showing a widget styles it at
// once.
TextLabel* AppField::makeMark(bool shown) const
{
    if (m_star == nullptr) {
        auto* self = const_cast<AppField*>(this);
        const bool captionShown = !m_caption->isHidden();
        m_captionRow = new QWidget(self);
        auto* row = new QHBoxLayout(m_captionRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        delete m_layout->replaceWidget(m_caption, m_captionRow);
        row->addWidget(m_caption);
        // The row is shown or hidden for the caption from now on.
        if (!captionShown) {
            m_captionRow->hide();
            m_caption->show();
        }
        m_star = new TextLabel(QStringLiteral(" *"), TextRole::LabelLarge, m_captionRow);
        m_star->setTextFont(roleFont(TypeRole::Label));
        m_star->setColorToken(&AppTokens::destructive);
        m_star->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (!shown)
            m_star->hide();
        row->addWidget(m_star);
        row->addStretch(1);
        if (captionShown && isVisible())
            m_captionRow->show();
    }
    return m_star;
}

TextLabel* AppField::makeDescription(bool shown) const
{
    if (m_descriptionLabel == nullptr) {
        m_descriptionLabel = new TextLabel(const_cast<AppField*>(this));
        // Between the caption and detail roles, as every form has always drawn it.
        m_descriptionLabel->setTextFont(appFont(12.5, 400));
        m_descriptionLabel->setLineHeight(1.35);
        m_descriptionLabel->setColorToken(&AppTokens::mutedForeground);
        m_descriptionLabel->setWordWrap(true);
        m_descriptionLabel->setText(m_description);
        if (!shown)
            m_descriptionLabel->hide();
        m_descriptionGap = new QSpacerItem(0, shown ? kGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_layout->addItem(m_descriptionGap);
        m_layout->addWidget(m_descriptionLabel);
        if (shown && isVisible())
            m_descriptionLabel->show();
    }
    return m_descriptionLabel;
}

void AppField::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    if (m_child != nullptr) {
        m_layout->removeWidget(m_child);
        m_child->deleteLater();
    }
    m_child = child;
    // Below the caption and its gap.
    if (m_child != nullptr)
        m_layout->insertWidget(2, m_child);
}

void AppField::setLabel(const QString& label)
{
    m_label = label;
    refresh();
}

void AppField::setDescription(const QString& description)
{
    m_description = description;
    refresh();
}

void AppField::setRequired(bool required)
{
    m_required = required;
    refresh();
}

void AppField::refresh()
{
    const bool hasLabel = !m_label.isNull();
    m_caption->setText(m_label);
    // Without a caption there is nothing to mark as required.
    if (hasLabel && m_required)
        showPart(makeMark(true), true);
    else if (m_star != nullptr)
        showPart(m_star, false);
    QWidget* caption = m_captionRow != nullptr ? m_captionRow : m_caption;
    if (hasLabel != caption->isVisibleTo(this)) {
        m_captionGap->changeSize(0, hasLabel ? kGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_layout->invalidate();
    }
    showPart(caption, hasLabel);
    const bool hasDescription = !m_description.isNull();
    if (!hasDescription && m_descriptionLabel == nullptr)
        return;
    TextLabel* label = makeDescription(hasDescription);
    label->setText(m_description);
    if (hasDescription != label->isVisibleTo(this)) {
        m_descriptionGap->changeSize(0, hasDescription ? kGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_layout->invalidate();
    }
    showPart(label, hasDescription);
}

} // namespace rurevuru
