#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace rurevuru {

// The raised bar over the bottom of the sheet page while it is edited: "Save changes"
// and "Cancel".
class EditFloatingBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;
    static constexpr int kShadow = 12; // room around the box for its shadow

    EditFloatingBar(std::function<void()> onSave, std::function<void()> onCancel, QWidget* parent = nullptr);

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The bar's box inside the widget, without the room for the shadow.
    QRect barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_save;
    QPushButton* m_cancel;
};

} // namespace rurevuru
