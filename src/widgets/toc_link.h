#pragma once

#include "theme/icons.h"
#include "widgets/painted_button.h"

#include <QStaticText>

namespace rurevuru {

// One link of a table of contents: icon and label, filled and marked with a chevron while
// its section is shown. A click emits clicked.
class TocLink : public PaintedButton
{
    Q_OBJECT

public:
    TocLink(IconId icon, const QString& label, bool selected = false, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId m_icon;
    bool m_selected;
    // The label laid out once: a contents card paints fifteen links in its first frame.
    QStaticText m_label;
    QString m_labelText;
};

} // namespace rurevuru
