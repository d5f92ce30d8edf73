#pragma once

#include <QPushButton>

namespace rurevuru {

// A walk-through button: filled when it is the step's primary one, outlined otherwise.
class GuideBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit GuideBtn(QWidget* parent = nullptr);

    void setPrimary(bool primary);
    bool isPrimary() const { return m_primary; }

private:
    bool m_primary = false;
};

} // namespace rurevuru
