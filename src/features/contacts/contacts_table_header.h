#pragma once

#include <QWidget>

namespace rurevuru {

// The header row of the contacts table: "#", "Player", "Connection" and "Actions" over the
// columns the rows below are painted in, with a hairline under it.
class ContactsTableHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPaddingY = 10;

    explicit ContactsTableHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru
