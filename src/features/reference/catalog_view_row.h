#pragma once

#include <QWidget>

namespace rurevuru {

class MarkdownishText;
class TextLabel;

// One labelled value of an entry: the label in small capitals, 4 below it the value in the
// catalog's markup.
class CatalogViewRow : public QWidget
{
    Q_OBJECT

public:
    CatalogViewRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    // The height follows the width the box is given; its preferred size is only a hint of
    // its width, so that a long text is never laid out for a width it does not get.
    QSize sizeHint() const override;

    TextLabel* label() const { return m_label; }
    MarkdownishText* value() const { return m_value; }

private:
    TextLabel* m_label;
    MarkdownishText* m_value;
};

} // namespace rurevuru
