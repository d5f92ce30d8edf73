#include "widgets/app_field.h"

#include "theme/text_label.h"

#include <QHBoxLayout>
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

QWidget* makeGap(int height, QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(height);
    return gap;
}

} // namespace

AppField::AppField(QWidget* child, const QString& label, const QString& description, bool required,
                   QWidget* parent)
    : QWidget(parent), m_label(label), m_description(description), m_required(required)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_captionRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_captionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_caption = new TextLabel(m_captionRow);
    m_caption->setTextFont(appFont(14, 500));
    m_caption->setLineHeight(1.0);
    m_star = new TextLabel(QStringLiteral(" *"), TextRole::LabelLarge, m_captionRow);
    m_star->setTextFont(appFont(14, 500));
    m_star->setColorToken(&AppTokens::destructive);
    m_star->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_caption);
    row->addWidget(m_star);
    row->addStretch(1);
    m_caption->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    m_captionGap = makeGap(8, this);
    m_descriptionGap = makeGap(8, this);
    m_descriptionLabel = new TextLabel(this);
    m_descriptionLabel->setTextFont(appFont(12.5, 400));
    m_descriptionLabel->setLineHeight(1.35);
    m_descriptionLabel->setColorToken(&AppTokens::mutedForeground);
    m_descriptionLabel->setWordWrap(true);

    m_layout->addWidget(m_captionRow);
    m_layout->addWidget(m_captionGap);
    m_layout->addWidget(m_descriptionGap);
    m_layout->addWidget(m_descriptionLabel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setChild(child);
    refresh();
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
    showPart(m_captionRow, hasLabel);
    showPart(m_captionGap, hasLabel);
    // Without a caption there is nothing to mark as required.
    showPart(m_star, hasLabel && m_required);
    const bool hasDescription = !m_description.isNull();
    m_descriptionLabel->setText(m_description);
    showPart(m_descriptionGap, hasDescription);
    showPart(m_descriptionLabel, hasDescription);
}

} // namespace rurevuru

#include "moc_app_field.cpp"
