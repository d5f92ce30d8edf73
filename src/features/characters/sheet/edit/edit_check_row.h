#pragma once

#include <QAbstractButton>

namespace rurevuru {

// A dense check row of the edit forms: the box first, flush with the form's edge, then the
// text; a click anywhere on the row toggles it.
class EditCheckRow : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kBox = 18;
    static constexpr int kGap = 10;
    static constexpr int kHeight = 36;

    explicit EditCheckRow(const QString& text, bool checked, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru
