#pragma once

#include "widgets/painted_button.h"

namespace rurevuru::creator {

// One pill of SourcePills: a radio mark and its label, outlined in primary while chosen.
class SourcePill : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 40;

    SourcePill(const QString& key, const QString& label, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    bool m_chosen = false;
};

} // namespace rurevuru::creator
