#pragma once

#include "theme/icons.h"

#include <QAbstractButton>

namespace rurevuru {

class TextLabel;

// One safety signal on the session page: icon, label and a short description on a rounded
// tile. A selected tile takes the accent fill with a foreground outline; the whole tile is
// the button.
class SignalTile : public QAbstractButton
{
    Q_OBJECT

public:
    SignalTile(const QString& label, IconId icon, const QString& description, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_selected = false;
};

// Lays the five signal tiles out in columns by the width given: as many columns of at
// least 152 pixels as fit with 10 between them, never fewer than two or more than five.
class SignalTileGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGap = 10;

    explicit SignalTileGrid(QWidget* parent = nullptr);

    void addTile(SignalTile* tile);
    const QList<SignalTile*>& tiles() const { return m_tiles; }

    static int columnsFor(int width);
    static double tileWidthFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    QList<SignalTile*> m_tiles;
};

} // namespace rurevuru
