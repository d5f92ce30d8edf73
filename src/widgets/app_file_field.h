#pragma once

#include "widgets/app_field.h"

#include <QAbstractButton>

namespace rurevuru {

// The 36-high row of a file field: a drawn button part and the chosen file's name (or the
// empty label). The whole row is one button.
class AppFileRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppFileRow(QWidget* parent = nullptr);

    void setFileName(const QString& fileName);
    void setButtonLabel(const QString& label);
    void setEmptyLabel(const QString& label);
    // The space between the button part and the file name; 8 unless set.
    void setGap(int gap);
    // Fills the row with the page background instead of leaving it clear.
    void setFilled(bool filled);
    // True when the file name has any character besides white space.
    bool hasFile() const;
    // The text shown in the file part right now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_fileName;
    QString m_buttonLabel;
    QString m_emptyLabel;
    int m_gap = 8;
    bool m_filled = false;
    bool m_hovered = false;
};

// A file chooser row inside an AppField. A click anywhere on the row emits pick(); the
// owner opens the file picker and passes the chosen name back with setFileName().
class AppFileField : public AppField
{
    Q_OBJECT

public:
    AppFileField(const QString& label, const QString& description, const QString& buttonLabel,
                 const QString& emptyLabel, QWidget* parent = nullptr);

    void setFileName(const QString& fileName);
    AppFileRow* row() const { return m_row; }

signals:
    void pick();

private:
    AppFileRow* m_row;
};

} // namespace rurevuru
