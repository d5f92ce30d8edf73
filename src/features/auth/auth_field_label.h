#pragma once

#include <QWidget>

namespace rurevuru {

class AuthInlineLink;
class TextLabel;

// A field's label at weight 500; with a trailing link the text takes the row's free width
// and the link sits at the row's right end.
class AuthFieldLabel : public QWidget
{
    Q_OBJECT

public:
    // The label takes ownership of the link, which may be null.
    explicit AuthFieldLabel(const QString& text, AuthInlineLink* trailing = nullptr,
                            QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    AuthInlineLink* trailing() const { return m_trailing; }

private:
    TextLabel* m_text;
    AuthInlineLink* m_trailing;
};

} // namespace rurevuru
