#pragma once

#include <QAbstractButton>

namespace rurevuru {

// A text link of the sign-in pages: the label in foreground at weight 500, underlined when
// asked, with a hand pointer; a click emits clicked().
class AuthInlineLink : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AuthInlineLink(const QString& label, bool underline = false, QWidget* parent = nullptr);

    bool isUnderlined() const { return m_underline; }
    void setLabel(const QString& label);
    QFont labelFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_underline;
};

} // namespace rurevuru
