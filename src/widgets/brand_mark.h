#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// The product's mark for the sidebar: the monogram square, followed (unless collapsed) by
// the product name and the caption "Campaign".
class BrandMark : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kMonogram = QStringLiteral("RV");

    explicit BrandMark(bool collapsed = false, QWidget* parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    QWidget* square() const { return m_square; }

private:
    bool m_collapsed;
    QWidget* m_square;
    QWidget* m_texts;
};

} // namespace rurevuru
