/*
 * Draws a chip with its text on the left and a remove button on the right, and keeps a row of
 * chips in step with a list of texts. A click on the button only emits the text; the chip stays
 * until its owner changes the list and calls syncEditChips.
 */
#include "features/characters/sheet/edit/edit_chip.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_icon_button.h"

#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {
constexpr int kPadX = 8;
constexpr int kDeleteSize = 20;
constexpr int kDeleteGap = 4;
} // namespace

EditChip::EditChip(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text),
      m_delete(new AppIconButton(IconId("x"), QStringLiteral("Remove ") + text, kDeleteSize, this))
{
    setFont(roleFont(TypeRole::CaptionStrong));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_delete->setObjectName(QStringLiteral("chipDelete"));
    connect(m_delete, &QAbstractButton::clicked, this, [this] { emit deleteRequested(m_text); });
}

QSize EditChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The text width is rounded up so its end is not cut off. Text 50.3 wide gives 8 + 51 + 4 + 20
    // + 4 = 87; resizeEvent and paintEvent rely on the same sum.
    return {kPadX + int(std::ceil(metrics.horizontalAdvance(m_text))) + kDeleteGap + kDeleteSize + kPadX / 2,
            kHeight};
}

void EditChip::resizeEvent(QResizeEvent*)
{
    m_delete->move(width() - kPadX / 2 - kDeleteSize, (height() - kDeleteSize) / 2);
}

void EditChip::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), 8, t.secondary, t.border);
    painter.setFont(font());
    painter.setPen(t.secondaryForeground);
    painter.drawText(QRectF(kPadX, 0, width() - kPadX - kDeleteGap - kDeleteSize - kPadX / 2, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void syncEditChips(QList<EditChip*>& chips, QLayout* layout, const QStringList& texts,
                   const std::function<EditChip*(const QString&)>& make)
{
    // next counts the texts already matched. With chips A, B, C and texts A, C, D, A and C stay, B
    // goes and D is made. A swap of A and B keeps B and makes A anew.
    qsizetype next = 0;
    for (qsizetype i = 0; i < chips.size();) {
        EditChip* chip = chips.at(i);
        if (next < texts.size() && chip->text() == texts.at(next)) {
            ++next;
            ++i;
            continue;
        }
        // i stays put, since the following chip moves into this place.
        chips.removeAt(i);
        layout->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    for (; next < texts.size(); ++next) {
        EditChip* chip = make(texts.at(next));
        layout->addWidget(chip);
        chips.append(chip);
    }
}

} // namespace rurevuru

#include "moc_edit_chip.cpp"
