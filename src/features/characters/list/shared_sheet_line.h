#pragma once

#include "widgets/painted_button.h"

namespace rurevuru::characterlist {

// One compact line of the "Shared with me" card: the sheet's name with an arrow at the end;
// pressing it opens the sheet.
class SharedSheetLine : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;
    explicit SharedSheetLine(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return text(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru::characterlist
