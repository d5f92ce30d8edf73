#pragma once

#include "theme/icons.h"
#include "widgets/app_field.h"

#include <QAbstractButton>

namespace rurevuru {

// The 36-high box of a picker field: the chosen value, cut with an ellipsis, and the icon at
// its right. The whole box is one button.
class PickerBox : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    PickerBox(const QString& value, IconId icon, QWidget* parent = nullptr);

    QString value() const { return text(); }
    void setValue(const QString& value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    IconId m_icon;
    bool m_hovered = false;
};

// A read-only form field that opens a picker: the label above, the box with the shown
// value below. A click on the box (or Space on it) emits tapped; the owner opens
// its picker and shows the chosen value with setValue.
class PickerField : public AppField
{
    Q_OBJECT

public:
    PickerField(const QString& label, const QString& value, IconId icon, QWidget* parent = nullptr);

    QString value() const { return m_box->value(); }
    void setValue(const QString& value) { m_box->setValue(value); }
    PickerBox* box() const { return m_box; }

signals:
    void tapped();

private:
    PickerBox* m_box;
};

} // namespace rurevuru
