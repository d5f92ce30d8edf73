#pragma once

#include <QWidget>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// The frame of every form input: an optional caption (with a red " *" when required),
// the input, and an optional description below it.
class AppField : public QWidget
{
    Q_OBJECT

public:
    explicit AppField(QWidget* child = nullptr, const QString& label = {}, const QString& description = {},
                      bool required = false, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    void setChild(QWidget* child);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QString description() const { return m_description; }
    void setDescription(const QString& description);
    bool isRequired() const { return m_required; }
    void setRequired(bool required);

    // For tests and callers that line things up with the caption.
    TextLabel* captionLabel() const { return m_caption; }
    TextLabel* requiredMark() const;
    TextLabel* descriptionLabel() const;

private:
    void refresh();
    TextLabel* makeMark(bool shown) const;
    TextLabel* makeDescription(bool shown) const;

    QVBoxLayout* m_layout;
    QWidget* m_captionRow;
    QHBoxLayout* m_captionLayout;
    TextLabel* m_caption;
    QWidget* m_child = nullptr;
    // Made when first needed.
    mutable TextLabel* m_star = nullptr;
    mutable QSpacerItem* m_descriptionGap = nullptr;
    mutable TextLabel* m_descriptionLabel = nullptr;
    QString m_label;
    QString m_description;
    bool m_required = false;
};

} // namespace rurevuru
