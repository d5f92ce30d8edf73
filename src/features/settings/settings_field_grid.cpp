/*
 * Builds the settings text fields and places form fields in a row or a column by hand. arrange()
 * does the sums for both shapes and moves the fields only when asked to, so heightForWidth() can
 * measure with it and the resize and layout events can place with it. heightAtWidth() supplies
 * each field's height.
 */
#include "features/settings/settings_field_grid.h"

#include "widgets/app_text_field.h"

#include <QEvent>

namespace rurevuru {

AppTextField* settingsTextField(const QString& name, const SettingsFieldOptions& entry)
{
    AppTextFieldOptions options;
    options.label = entry.label;
    options.hint = entry.hint;
    options.obscureText = entry.obscure;
    options.required = entry.required;
    options.description = entry.description;
    auto* field = new AppTextField(options);
    field->setObjectName(name);
    return field;
}

int heightAtWidth(const QWidget* widget, int width)
{
    // Widgets with wrapping content depend on the width; for the others the size hint's height is
    // taken as it is.
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(width);
    return widget->sizeHint().height();
}

SettingsFieldGrid::SettingsFieldGrid(const QList<QWidget*>& fields, QWidget* parent)
    : QWidget(parent), m_fields(fields)
{
    // The height is fixed to what heightForWidth() gives, so a parent layout does not stretch the
    // grid vertically.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (QWidget* field : m_fields)
        field->setParent(this);
}

int SettingsFieldGrid::arrange(int width, bool apply) const
{
    int height = 0;
    if (isRowAt(width)) {
        const int count = int(m_fields.size());
        // Divided as a fraction, with the edges rounded: two fields in 641 get 314.5 each and
        // stand at 0–315 and 327–641, filling the width with the gap still 12. isRowAt() ensures a
        // count of at least two.
        const qreal share = qreal(width - (count - 1) * kGap) / count;
        for (int i = 0; i < count; ++i) {
            const int left = qRound(i * (share + kGap));
            const int right = qRound(i * (share + kGap) + share);
            const int h = heightAtWidth(m_fields[i], right - left);
            height = qMax(height, h);
            // Each field keeps its own height, and the tallest one sets the grid's.
            if (apply)
                m_fields[i]->setGeometry(left, 0, right - left, h);
        }
        return height;
    }
    for (QWidget* field : m_fields) {
        // The gap goes before a field, not after it, so none trails at the end: two fields of 60
        // take 60 + 12 + 60 = 132.
        if (height > 0)
            height += kGap;
        const int h = heightAtWidth(field, width);
        if (apply)
            field->setGeometry(0, height, width, h);
        height += h;
    }
    return height;
}

int SettingsFieldGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize SettingsFieldGrid::sizeHint() const
{
    return {kRowMinWidth, heightForWidth(kRowMinWidth)};
}

QSize SettingsFieldGrid::minimumSizeHint() const
{
    // Below kRowMinWidth, so this is the height of the stacked form.
    return {120, heightForWidth(120)};
}

void SettingsFieldGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

bool SettingsFieldGrid::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The column above lays itself out again only when the height it gave is no longer
        // the one the fields need.
        if (arrange(width(), true) != height())
            updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace rurevuru

#include "moc_settings_field_grid.cpp"
