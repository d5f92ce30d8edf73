#pragma once

#include "widgets/painted_button.h"

namespace rurevuru {

// The header row of the new-poll form: an icon and "New poll" across the panel's width.
// A press anywhere on the row, icon or text or the space beside them, opens or closes the form.
class PollFormHeader : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit PollFormHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where the icon is drawn, for tests that press it.
    QRect iconRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru
