#pragma once

#include <QScrollArea>

namespace rurevuru {

// A scroll area of the shell's columns. It takes the focus a click hands up from a row that
// takes none (a link of the sidebar, a crumb) as any scroll area does, but draws nothing
// for it: Qt's own handling repaints the whole area, every row in it, as the focus comes
// and goes, which cost a click into the sidebar a repaint of both columns.
class QuietScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit QuietScrollArea(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace rurevuru
