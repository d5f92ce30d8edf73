#pragma once

#include <QWidget>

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
    TextLabel* m_caption;
    QSpacerItem* m_captionGap;
    QWidget* m_child = nullptr;
    // Made when first needed; the row holds the caption and the mark once there is a mark.
    mutable QWidget* m_captionRow = nullptr;
    mutable TextLabel* m_star = nullptr;
    mutable QSpacerItem* m_descriptionGap = nullptr;
    mutable TextLabel* m_descriptionLabel = nullptr;
    QString m_label;
    QString m_description;
    bool m_required = false;
};

} // namespace rurevuru
