#pragma once

#include <QString>
#include <QWidget>

namespace rurevuru::characterlist {

// The body of "Archive character?": "Archive ", the character's name in semibold, then
// what archiving does, wrapped to the dialog's width in the muted colour.
class ArchiveMessage : public QWidget
{
    Q_OBJECT

public:
    explicit ArchiveMessage(const QString& name, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    // The message as plain text.
    QString plainText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

} // namespace rurevuru::characterlist
