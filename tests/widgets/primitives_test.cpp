/*
 * Drives the basic widgets and painting helpers the way a user or a window would, and checks what
 * comes out. Widget tests build a control, put it in a shown window, send clicks and keys, then
 * read signal spies, visibility and geometry. Painting tests draw one shape twice, as a single
 * plain Qt stroke or fill and through the helper under test, and compare the two images exactly.
 * The reference pictures run over both themes, and the closing test follows held-back resize
 * events through a render. Geometry and visibility are mostly read after the window is up, since
 * layouts and child visibility settle as it shows.
 */
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "theme/box_shadow_painter.h"
#include "theme/out_of_sight_layout.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/ability_score_card.h"
#include "widgets/app_alert.h"
#include "widgets/app_badge.h"
#include "widgets/app_card.h"
#include "widgets/app_check_item.h"
#include "widgets/app_file_field.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/auth_wordmark.h"
#include "widgets/brand_mark.h"
#include "widgets/meta_stat_card.h"
#include "widgets/rounded_outline.h"
#include "widgets/section_card.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rurevuru {
namespace {

// Fixture for tests that need a theme and a window. Each test gets a fresh instance, so windows
// and theme changes do not carry over to the next one.
class PrimitivesTest : public ::testing::Test
{
protected:
    // The light theme is set before a test body makes its widgets, so expectations written against
    // AppTokens::light() hold.
    void SetUp() override { controller.setTheme(AppTheme::light(), false); }

    // A window with the page background holding one component at the given width.
    QWidget* host(QWidget* child, int width = 360)
    {
        // The window takes the child over through the layout, and m_windows owns the window, so
        // tests create children with a bare new and do not delete them. The returned pointer is
        // good until the fixture goes.
        auto* window = new QWidget;
        window->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(child);
        // The stretch takes up spare height, so the child is not pulled taller than it asks to be
        // and the height checks measure its own size.
        layout->addStretch(1);
        // The width is that of the window: with the 16 margins on both sides, the usual 360 leaves
        // 328 for the child.
        window->setFixedWidth(width);
        window->show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
        // function that returns a pointer. A window that is not exposed is still kept and
        // returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        m_windows.emplace_back(window);
        return window;
    }

    // Declared before m_windows on purpose of order: members are destroyed in reverse, so the
    // windows go first while the controller is still there.
    ThemeController controller;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

// The item starts unchecked and each click flips it, so the spy should read true, false, true, and
// then false from the keyboard. A click handled twice would show up as an extra signal.
TEST_F(PrimitivesTest, CheckItemTogglesFromAnywhereOnTheRowExactlyOnce)
{
    auto* item = new AppCheckItem(QStringLiteral("Share with party"), false,
                                  QStringLiteral("Players see this sheet."));
    host(item);
    QSignalSpy spy(item, &AppCheckItem::changed);
    // This plays the owner's part by passing each new value back. Without it the item would stay
    // at false and each click would report true again.
    QObject::connect(item, &AppCheckItem::changed, item, &AppCheckItem::setValue);

    // On the check box itself: the row's click, not a second one from the box.
    QTest::mouseClick(item, Qt::LeftButton, {}, item->checkBox()->geometry().center());
    // ASSERT guards the spy.at() reads below, which need the entry to exist.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(item->value());

    // On the label and on the description.
    QTest::mouseClick(item, Qt::LeftButton, {}, item->labelText()->geometry().center());
    QTest::mouseClick(item, Qt::LeftButton, {}, item->descriptionText()->geometry().center());
    ASSERT_EQ(spy.count(), 3);
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_TRUE(spy.at(2).at(0).toBool());

    // From the keyboard.
    item->setFocus(Qt::TabFocusReason);
    // Space is the fourth toggle, from true back to false.
    QTest::keyClick(item, Qt::Key_Space);
    ASSERT_EQ(spy.count(), 4);
    EXPECT_FALSE(spy.at(3).at(0).toBool());
}

// The item reports the value it would like and leaves its own alone until the owner calls
// setValue, which nothing does here.
TEST_F(PrimitivesTest, CheckItemIsControlledByItsOwner)
{
    auto* item = new AppCheckItem(QStringLiteral("Hidden"), true);
    host(item);
    QSignalSpy spy(item, &AppCheckItem::changed);
    // With no position given, QTest clicks the middle of the widget.
    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(item->value()); // the owner did not pass the new value back
}

// A description made of spaces counts as none, which also decides the weight of the label: regular
// alone, semibold above a description. Text that is not blank is kept as given, outer spaces
// included.
TEST_F(PrimitivesTest, CheckItemWithBlankDescriptionIsOneRegularLine)
{
    auto* blank = new AppCheckItem(QStringLiteral("Label"), false, QStringLiteral("   "));
    auto* described = new AppCheckItem(QStringLiteral("Label"), false, QStringLiteral(" why "));
    host(blank);
    host(described);
    EXPECT_EQ(blank->labelText()->textFont().weight(), QFont::Normal);
    EXPECT_FALSE(blank->descriptionText()->isVisible());
    EXPECT_EQ(described->labelText()->textFont().weight(), QFont::DemiBold);
    EXPECT_TRUE(described->descriptionText()->isVisible());
    EXPECT_EQ(described->descriptionText()->text(), QStringLiteral(" why "));
}

// The required mark hangs on the caption: a required field with no label shows no mark.
TEST_F(PrimitivesTest, FieldCaptionAndRequiredMark)
{
    auto* noLabel = new AppField(new QLineEdit, {}, {}, true);
    auto* labelled = new AppField(new QLineEdit, QStringLiteral("Name"), {}, true);
    host(noLabel);
    host(labelled);
    EXPECT_FALSE(noLabel->captionLabel()->isVisible());
    EXPECT_FALSE(noLabel->requiredMark()->isVisible());
    EXPECT_FALSE(noLabel->descriptionLabel()->isVisible());
    EXPECT_TRUE(labelled->captionLabel()->isVisible());
    EXPECT_TRUE(labelled->requiredMark()->isVisible());
    EXPECT_EQ(labelled->requiredMark()->text(), QStringLiteral(" *"));
    // Compares the member pointer, so the check is on which token the mark uses and not on the
    // colour it has in the current theme.
    EXPECT_EQ(labelled->requiredMark()->colorToken(), &AppTokens::destructive);
    // Caption, gap of 8, input.
    const TextLabel* caption = labelled->captionLabel();
    // The caption's last row is at its top plus height minus 1, so a gap of 8 reads as 9. With a
    // caption 20 high at the top, the last row is 19, the input starts at 28, and 28 - 19 = 9.
    EXPECT_EQ(labelled->child()->y() - caption->mapTo(labelled, QPoint(0, caption->height() - 1)).y(), 9);
}

// Most fields have neither a mark nor a description: they make neither until they need it,
// since every widget of a form is styled and laid out as the form opens.
TEST_F(PrimitivesTest, FieldMakesOnlyThePartsItShows)
{
    auto* plain = new AppField(new QLineEdit, QStringLiteral("Name"));
    auto* bare = new AppField(new QLineEdit);
    host(plain);
    host(bare);
    // Counted before the test asks for any part through an accessor, so the one label found is the
    // caption the field made by itself.
    EXPECT_EQ(plain->findChildren<TextLabel*>().size(), 1);
    EXPECT_EQ(plain->height(), plain->captionLabel()->height() + 8 + plain->child()->height());
    EXPECT_EQ(bare->height(), bare->child()->height());
    // With no caption there must be no gap of 8 left above the input either.
    EXPECT_EQ(bare->child()->y(), 0);
    plain->setDescription(QStringLiteral("What others see"));
    // The new label is placed by the layout in a later event, so its position is read after the
    // events have run.
    test::settleEvents();
    ASSERT_TRUE(plain->descriptionLabel()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap. An input
    // at 28 that is 36 high has its bottom at 63, and the description starts at 72.
    EXPECT_EQ(plain->descriptionLabel()->y(), plain->child()->geometry().bottom() + 1 + 8);
    plain->setDescription(QString());
    test::settleEvents();
    EXPECT_FALSE(plain->descriptionLabel()->isVisible());
    // Clearing the description must give back its gap as well as its height, so the field is as
    // tall as before it had one.
    EXPECT_EQ(plain->height(), plain->captionLabel()->height() + 8 + plain->child()->height());
}

// A rounded outline drawn as straight runs and clipped corners is the one antialiased stroke,
// pixel for pixel, at whole and double pixel ratios.
TEST(RoundedOutline, PiecesAreTheWholeStroke)
{
    const QColor colour(200, 100, 50);
    // The sizes include one where the corners do not fit: at radius 12 an 18 by 18 box would need
    // 24 along a side, so no straight run is left. Radius 7.5 puts the end of the curve between
    // whole pixels at ratio 1.
    for (const qreal ratio : {1.0, 2.0})
        for (const qreal radius : {3.0, 7.5, 8.0, 12.0})
            for (const QSize size : {QSize(1400, 500), QSize(640, 36), QSize(31, 29), QSize(18, 18)}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, radius %3")
                                 .arg(ratio)
                                 .arg(size.width())
                                 .arg(radius)
                                 .toStdString());
                // The image has size times ratio real pixels, and the device pixel ratio set next
                // lets both painters go on using logical coordinates.
                QImage whole(size * ratio, QImage::Format_ARGB32_Premultiplied);
                whole.setDevicePixelRatio(ratio);
                whole.fill(Qt::transparent);
                QImage pieces = whole;
                {
                    // The painter lives in its own block so that it has ended before the images
                    // are compared.
                    QPainter painter(&whole);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(QPen(colour, 1));
                    painter.setOpacity(0.5);
                    // A pen 1 wide is centred on its path, half to each side. Moving the path in
                    // by 0.5 and taking 0.5 off the radius puts the outer edge on the box itself:
                    // for 31 by 29 at radius 8, the path runs from 0.5 to 30.5 with radius 7.5.
                    painter.drawRoundedRect(QRectF(QRect(QPoint(), size)).adjusted(0.5, 0.5, -0.5, -0.5),
                                            radius - 0.5, radius - 0.5);
                }
                {
                    // No antialiasing hint is set here, so the helper must see to its own smooth
                    // corners. The opacity must match the other painter's, and the helper has to
                    // respect it.
                    QPainter painter(&pieces);
                    painter.setOpacity(0.5);
                    strokeRoundedOutline(painter, QRect(QPoint(), size), radius, colour);
                }
                EXPECT_TRUE(pieces == whole);
            }
}

// A rounded surface, and a box with its border ring, painted as plain runs and clipped
// corners are the one antialiased shape, pixel for pixel: see-through colours, whole and
// double pixel ratios, boxes placed off the origin, and thick borders included.
TEST(RoundedOutline, SurfacesAndBoxesInPiecesAreTheWholeShape)
{
    const QColor fill(30, 120, 200, 180);
    const QColor border(200, 100, 50, 140);
    // Radius 14 covers both tight cases: on the 31 by 29 box the corners take 28 of the 29 rows
    // and leave a run of one, and on the 18 by 18 box they do not fit at all.
    for (const qreal ratio : {1.0, 2.0})
        for (const qreal radius : {3.0, 7.5, 14.0})
            for (const QRect box :
                 {QRect(0, 0, 1400, 500), QRect(3, 5, 220, 580), QRect(1, 0, 31, 29), QRect(0, 0, 18, 18)})
                for (const qreal width : {1.0, 2.0}) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2x%3+%4, radius %5, border %6")
                                     .arg(ratio)
                                     .arg(box.width())
                                     .arg(box.height())
                                     .arg(box.x())
                                     .arg(radius)
                                     .arg(width)
                                     .toStdString());
                    // One canvas holds all the boxes: the widest ends at 1400, and the one at (3,
                    // 5) ends at 5 + 580 = 585.
                    QImage whole(QSize(1410, 590) * ratio, QImage::Format_ARGB32_Premultiplied);
                    whole.setDevicePixelRatio(ratio);
                    whole.fill(Qt::transparent);
                    // The copies are taken while the canvas is still blank. QImage shares its data
                    // until one copy is painted on, so each then becomes its own picture.
                    QImage surface = whole;
                    QImage boxed = whole;
                    QImage wholeSurface = whole;
                    {
                        QPainter painter(&wholeSurface);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(fill);
                        painter.setOpacity(0.5);
                        painter.drawRoundedRect(QRectF(box), radius, radius);
                    }
                    {
                        QPainter painter(&surface);
                        painter.setOpacity(0.5);
                        fillRoundedRect(painter, QRectF(box), radius, fill);
                    }
                    EXPECT_TRUE(surface == wholeSurface);
                    {
                        // The fill goes under the border too, so the see-through border blends
                        // with the fill and not with the bare canvas. The helper must give the
                        // same blend.
                        QPainter painter(&whole);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(fill);
                        painter.drawRoundedRect(QRectF(box), radius, radius);
                        QPainterPath ring;
                        // With the odd-even rule the area inside both rounded rectangles counts
                        // twice and is left out, so the brush fills just the ring between them.
                        ring.setFillRule(Qt::OddEvenFill);
                        ring.addRoundedRect(QRectF(box), radius, radius);
                        // The inner corner shares its centre with the outer one, so its radius is
                        // smaller by the border width: 7.5 with a border of 2 gives 5.5. The bound
                        // at 0 is for borders thicker than the radius.
                        const qreal inner = qMax<qreal>(0, radius - width);
                        ring.addRoundedRect(QRectF(box).adjusted(width, width, -width, -width), inner, inner);
                        painter.setBrush(border);
                        painter.drawPath(ring);
                    }
                    {
                        QPainter painter(&boxed);
                        paintRoundedBox(painter, QRectF(box), radius, fill, border, width);
                    }
                    EXPECT_TRUE(boxed == whole);
                }
}

// A rounded box filled and outlined as two rounded ends and a plain middle is the one
// antialiased shape and ring, pixel for pixel, opaque or see-through, and so is an opaque box
// over shadows that leave out what it hides.
TEST(RoundedBox, PiecesAreTheWholeShape)
{
    // The first fill is opaque and the second has alpha 120, which decides below whether the
    // shadows may skip the area under the box. The box at 1.5 has its sides between whole pixels
    // at ratio 1.
    for (const QColor fill : {QColor(40, 44, 52), QColor(200, 100, 50, 120)})
        for (const qreal ratio : {1.0, 2.0})
            for (const qreal radius : {6.0, 7.5, 14.0})
                for (const QRectF box : {QRectF(3, 4, 600, 900), QRectF(0, 0, 300, 61), QRectF(2, 2, 80, 30),
                                         QRectF(1.5, 2, 200, 300)}) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2, radius %3, %4x%5 alpha %6")
                                     .arg(ratio)
                                     .arg(box.left())
                                     .arg(radius)
                                     .arg(box.width())
                                     .arg(box.height())
                                     .arg(fill.alpha())
                                     .toStdString());
                    QImage whole(QSize(610, 910) * ratio, QImage::Format_ARGB32_Premultiplied);
                    whole.setDevicePixelRatio(ratio);
                    // An opaque backdrop and not a clear one, so the shadows and see-through fills
                    // are compared as blended over a page.
                    whole.fill(QColor(250, 250, 250));
                    QImage pieces = whole;
                    const std::vector<BoxShadow> shadows = AppTokens::shadowXs(Qt::black);
                    const QColor border(90, 160, 220, 200);
                    {
                        QPainter painter(&whole);
                        // The reference paints the shadows in full, also where the box will cover
                        // them.
                        BoxShadowPainter::paint(painter, box, radius, shadows);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(fill);
                        painter.drawRoundedRect(box, radius, radius);
                        QPainterPath ring;
                        ring.setFillRule(Qt::OddEvenFill);
                        ring.addRoundedRect(box, radius, radius);
                        ring.addRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
                        painter.setBrush(border);
                        painter.drawPath(ring);
                    }
                    {
                        QPainter painter(&pieces);
                        // The last argument is true just for the opaque fill. Under a fill of
                        // alpha 120 the shadow shows through, so leaving it out there would change
                        // the picture.
                        BoxShadowPainter::paint(painter, box, radius, shadows, fill.alpha() == 255);
                        // The border width is left at its default, which has to agree with the
                        // ring of 1 drawn by hand above.
                        paintRoundedBox(painter, box, radius, fill, border);
                    }
                    EXPECT_TRUE(pieces == whole);
                }
}

// A card as tall as a long list paints only around what is asked of it, and what it paints
// there is what painting the whole card gives: at its top, in its middle and at its bottom.
TEST_F(PrimitivesTest, TallCardsPaintedInPartMatchTheWholeCard)
{
    const QSize size(420, 3000);
    // Each entry holds a function and not a widget, so a card is made when its turn comes and is
    // freed at the end of that turn.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> cards = {
        {"card", [] { return new AppCard(new QWidget); }},
        {"section card",
         [] { return new SectionCard(QStringLiteral("Title"), QStringLiteral("About it"), new QWidget); }},
    };
    for (const auto& [name, make] : cards) {
        std::unique_ptr<QWidget> card(make());
        // The card is sized directly and not shown, since render() can paint a widget that is not
        // on screen.
        card->resize(size);
        QImage whole(size, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        card->render(&whole);
        // The bands touch the top edge and the bottom edge (2950 + 50 = 3000), cross the middle,
        // and include a sliver 3 high that touches no side of the card.
        for (const QRect band : {QRect(0, 0, 420, 90), QRect(0, 1400, 420, 120), QRect(0, 2950, 420, 50),
                                 QRect(30, 700, 60, 3)}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(band.top()).toStdString());
            QImage part(size, QImage::Format_ARGB32_Premultiplied);
            part.fill(Qt::transparent);
            // render() puts the top left of the source region at the given offset, so passing the
            // band's own corner puts it back where it lies in the whole card. At an offset of zero
            // the band from 1400 would land at the top, and the copies below would not line up.
            card->render(&part, band.topLeft(), QRegion(band));
            EXPECT_TRUE(part.copy(band) == whole.copy(band));
        }
    }
}

// A field made before it has its place is styled only once placed, and its caption, mark
// and description follow every change made to it afterwards.
TEST_F(PrimitivesTest, FieldPartsFollowEachChangeAndAreStyledOnlyInTheirWindow)
{
    auto* field =
        new AppField(new QLineEdit, QStringLiteral("Name"), QStringLiteral("What others see"), true);
    // Qt sets this attribute once a widget has been polished, that is, styled. It has to be read
    // before host(), because showing the window polishes the children.
    EXPECT_FALSE(field->captionLabel()->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(field->descriptionLabel()->testAttribute(Qt::WA_WState_Polished));
    host(field);
    struct Step
    {
        QString label;
        QString description;
        bool required;
        bool caption, mark, shownDescription;
    };
    // The steps run on one field, so each starts from what the last one left. The second keeps the
    // field required but drops the label, and the mark must go with the caption; the last brings
    // parts back after all were hidden.
    const Step steps[] = {
        {QStringLiteral("Name"), QStringLiteral("What others see"), true, true, true, true},
        {QString(), QStringLiteral("What others see"), true, false, false, true},
        {QStringLiteral("Name"), QString(), false, true, false, false},
        {QStringLiteral("Name"), QString(), true, true, true, false},
        {QString(), QString(), false, false, false, false},
        {QStringLiteral("Title"), QStringLiteral("Shown on the sheet"), false, true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(qPrintable(step.label + QLatin1Char('|') + step.description));
        field->setLabel(step.label);
        field->setDescription(step.description);
        field->setRequired(step.required);
        // Read straight after the setters with no events run in between, so visibility has to
        // change at once.
        EXPECT_EQ(field->captionLabel()->isVisible(), step.caption);
        EXPECT_EQ(field->requiredMark()->isVisible(), step.mark);
        EXPECT_EQ(field->descriptionLabel()->isVisible(), step.shownDescription);
    }
}

// Typing n after the initial Aria gives Arian, one change for one key. Return submits the whole
// text and must not count as a change.
TEST_F(PrimitivesTest, TextFieldSingleLineSubmitsOnEnter)
{
    AppTextFieldOptions options;
    options.label = QStringLiteral("Name");
    options.initialValue = QStringLiteral("Aria");
    auto* field = new AppTextField(options);
    host(field);
    EXPECT_FALSE(field->isMultiLine());
    EXPECT_EQ(field->lineEdit()->height(), 36);
    QSignalSpy changed(field, &AppTextField::textChanged);
    QSignalSpy submitted(field, &AppTextField::submitted);
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("n"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Arian"));
    ASSERT_EQ(submitted.count(), 1);
    EXPECT_EQ(submitted.at(0).at(0).toString(), QStringLiteral("Arian"));
}

// The shown lines follow the text within the two limits: empty text gives 3, four lines give 4,
// and seven are held at 5.
TEST_F(PrimitivesTest, TextFieldGrowsFromMinToMaxLines)
{
    AppTextFieldOptions options;
    options.minLines = 3;
    options.maxLines = 5;
    auto* field = new AppTextField(options);
    host(field);
    ASSERT_TRUE(field->isMultiLine());
    EXPECT_EQ(field->visibleLines(), 3);
    const int threeLines = field->plainTextEdit()->height();
    field->setText(QStringLiteral("1\n2\n3\n4"));
    EXPECT_EQ(field->visibleLines(), 4);
    field->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
    EXPECT_EQ(field->visibleLines(), 5);
    EXPECT_GT(field->plainTextEdit()->height(), threeLines);
    QSignalSpy submitted(field, &AppTextField::submitted);
    field->plainTextEdit()->setFocus();
    QTest::keyClick(field->plainTextEdit(), Qt::Key_Return);
    // In a multi-line field Return belongs to the text, so it does not submit.
    EXPECT_EQ(submitted.count(), 0);
}

TEST_F(PrimitivesTest, FileFieldShowsEmptyLabelForBlankNamesAndPicksOnClick)
{
    auto* field = new AppFileField(QStringLiteral("Image"), QStringLiteral("PNG or JPEG."),
                                   QStringLiteral("Choose File"), QStringLiteral("No file chosen"));
    host(field);
    field->setFileName(QStringLiteral("   "));
    EXPECT_FALSE(field->row()->hasFile());
    EXPECT_EQ(field->row()->shownText(), QStringLiteral("No file chosen"));
    // The name is trimmed for display; three spaces, as above, trim to nothing and count as no
    // file.
    field->setFileName(QStringLiteral("  map.png "));
    EXPECT_EQ(field->row()->shownText(), QStringLiteral("map.png"));
    EXPECT_EQ(field->row()->height(), 36);
    QSignalSpy spy(field, &AppFileField::pick);
    // One click near each end of the row, at half its height of 36, shows that the whole row picks
    // and not just the button part.
    QTest::mouseClick(field->row(), Qt::LeftButton, {}, QPoint(20, 18));
    QTest::mouseClick(field->row(), Qt::LeftButton, {}, QPoint(field->row()->width() - 10, 18));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(PrimitivesTest, BadgeStays24HighWithLongText)
{
    auto* badge = new AppBadge(QStringLiteral("A very long badge text that cannot fit at all"),
                               AppBadgeVariant::destructive);
    // The cap is well below the 328 the window offers, so it is the cap that squeezes the text,
    // and the height has to stay at 24 without wrapping.
    badge->setMaximumWidth(120);
    host(badge);
    EXPECT_EQ(badge->height(), 24);
    EXPECT_LE(badge->width(), 120);
    const AppBadge::Colors colors = badge->colors();
    EXPECT_EQ(colors.text, AppTokens::light().foreground);
    // Compared as packed 8-bit channels, because QColor equality also looks at the finer 16-bit
    // values a blend can leave behind.
    EXPECT_EQ(colors.fill.rgba(),
              lerpColor(AppTokens::light().destructive, AppTokens::light().secondary, 0.86).rgba());
}

TEST_F(PrimitivesTest, AbilityCardWritesSignedModifiers)
{
    auto* zero = new AbilityScoreCard(QStringLiteral("str"), 10, 0, QStringLiteral("Strength"));
    // An odd score below 10 shows the rounding: (9 - 10) / 2 is -0.5, which must go down to -1.
    // Cutting off the fraction would give 0.
    auto* minus = AbilityScoreCard::forScore(QStringLiteral("dex"), 9, QStringLiteral("Dexterity"));
    host(zero);
    host(minus);
    // Zero is written with a plus sign.
    EXPECT_EQ(zero->modifierText()->text(), QStringLiteral("+0"));
    EXPECT_EQ(minus->modifierText()->text(), QStringLiteral("-1"));
    // The upper case is in what is displayed; the key was given in lower case.
    EXPECT_EQ(zero->keyText()->displayedText(), QStringLiteral("STR"));
    EXPECT_EQ(zero->scoreText(), QStringLiteral("10"));
}

TEST_F(PrimitivesTest, MetaStatCardUpperCasesItsLabel)
{
    auto* card = new MetaStatCard(IconId("user"), QStringLiteral("player"), QStringLiteral("Mira"));
    host(card, 220);
    EXPECT_EQ(card->labelText()->displayedText(), QStringLiteral("PLAYER"));
    EXPECT_GE(card->height(), 88);
}

TEST_F(PrimitivesTest, CardWithZeroPaddingLetsTheChildReachTheBorder)
{
    auto* child = new QWidget;
    child->setMinimumHeight(40);
    // A default QMargins is zero on all sides, so the child must fill the card's rectangle
    // exactly.
    auto* card = new AppCard(child, QMargins());
    host(card);
    EXPECT_EQ(child->geometry(), card->cardRect());
}

TEST_F(PrimitivesTest, BrandMarkCollapsesToTheSquare)
{
    auto* mark = new BrandMark(true);
    host(mark);
    EXPECT_EQ(mark->square()->size(), QSize(32, 32));
    // The size hint is held to the square's 32 too, so a layout does not keep room for the part
    // that is folded away.
    EXPECT_LE(mark->sizeHint().width(), 32);
}

// Every primitive, drawn in the light and the dark theme, for a person to look at.
TEST_F(PrimitivesTest, ScreenshotsMatchTheirReferences)
{
    // Functions again, because each widget is built once per theme and host() takes it over: seven
    // makers and two themes give fourteen pictures.
    const std::vector<std::pair<QString, std::function<QWidget*()>>> makers{
        {QStringLiteral("app_text_field"),
         [] {
             AppTextFieldOptions o;
             o.label = QStringLiteral("Character name");
             o.hint = QStringLiteral("e.g. Aria Windwhisper");
             o.required = true;
             o.description = QStringLiteral("Shown on the sheet and in the party list.");
             return new AppTextField(o);
         }},
        {QStringLiteral("app_file_field"),
         [] {
             return new AppFileField(QStringLiteral("Map image"), QStringLiteral("PNG or JPEG, up to 10 MB."),
                                     QStringLiteral("Choose File"), QStringLiteral("No file chosen"));
         }},
        {QStringLiteral("app_check_item"),
         [] {
             auto* w = new QWidget;
             auto* l = new QVBoxLayout(w);
             l->setContentsMargins(0, 0, 0, 0);
             l->addWidget(new AppCheckItem(QStringLiteral("Show hit points to players"), true,
                                           QStringLiteral("Players see exact numbers.")));
             l->addWidget(new AppCheckItem(QStringLiteral("Hide from the list"), false));
             return w;
         }},
        {QStringLiteral("app_alert"),
         [] {
             return new AppAlert(
                 QStringLiteral("The server could not be reached. Check your connection and try again."));
         }},
        {QStringLiteral("app_badges"),
         [] {
             auto* w = new QWidget;
             auto* l = new QHBoxLayout(w);
             l->setContentsMargins(0, 0, 0, 0);
             l->addWidget(new AppBadge(QStringLiteral("Full campaign")));
             l->addWidget(new AppBadge(QStringLiteral("One shot"), AppBadgeVariant::primary));
             l->addWidget(new AppBadge(QStringLiteral("Draft"), AppBadgeVariant::outline));
             l->addWidget(new AppBadge(QStringLiteral("Failed"), AppBadgeVariant::destructive));
             l->addStretch(1);
             return w;
         }},
        {QStringLiteral("app_card_stats"),
         [] {
             auto* body = new QWidget;
             auto* l = new QHBoxLayout(body);
             l->setContentsMargins(0, 0, 0, 0);
             l->addWidget(new MetaStatCard(IconId("user"), QStringLiteral("Player"), QStringLiteral("Mira")));
             l->addWidget(AbilityScoreCard::forScore(QStringLiteral("str"), 15, QStringLiteral("Strength")));
             l->addWidget(new AppSpinner(20));
             return new AppCard(body);
         }},
        {QStringLiteral("brand_marks"),
         [] {
             auto* w = new QWidget;
             auto* l = new QVBoxLayout(w);
             l->setContentsMargins(0, 0, 0, 0);
             l->addWidget(new BrandMark(false));
             l->addWidget(new BrandMark(true));
             l->addWidget(new AuthWordmark(AuthWordmarkSize::lg));
             l->addWidget(new AuthWordmark(AuthWordmarkSize::md));
             return w;
         }},
    };
    for (const bool dark : {false, true}) {
        // Set before the widgets of this pass are made, so they are built under the theme they are
        // pictured in.
        controller.setTheme(dark ? AppTheme::dark() : AppTheme::light(), false);
        for (const auto& [name, make] : makers) {
            QWidget* window = host(make(), 420);
            // Fits the height to the content; the width stays at the fixed 420, so the pictures
            // share one width.
            window->adjustSize();
            // The name joins the maker and the theme, as in primitives_app_alert_dark, so maker
            // names must differ from one another.
            EXPECT_TRUE(test::matchesReference(
                window, QStringLiteral("widgets"),
                QStringLiteral("primitives_%1_%2").arg(name, dark ? "dark" : "light")));
        }
    }
}

// A picture of the window leaves a page kept out of sight to lay itself out as it shows, at the
// size it has by then, and gives the moves and resizes it held back to no widget on screen.
TEST(OutOfSightLayout, ARenderLeavesHiddenPagesToLayOutAsTheyShow)
{
    QWidget window;
    window.resize(300, 200);
    auto* page = new QWidget(&window);
    auto* inner = new QWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(inner);
    // Hidden explicitly, so that showing the window does not show the page along with its other
    // children.
    page->hide();
    window.show();
    // Qt does not send a resize event to a hidden widget; it marks the event as pending and
    // delivers it later. This pending event is what the test watches.
    page->resize(120, 80);

    int heard = 0;
    // Counts resize events for whichever widgets it is installed on, so the page and its inner
    // widget add to the same number. It must return false, or the widgets would not get their
    // events and the layout would not run.
    struct Counter : QObject
    {
        int* heard;
        explicit Counter(int* heard) : heard(heard) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                ++*heard;
            return false;
        }
    } filter(&heard);
    // Installed after the first resize, so the count starts with the pending event still
    // undelivered.
    page->installEventFilter(&filter);
    inner->installEventFilter(&filter);
    ASSERT_TRUE(page->testAttribute(Qt::WA_PendingResizeEvent));

    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The hold lasts as long as this object, so it needs a name and a block around the render.
        // An unnamed temporary would be gone before render() ran.
        const OutOfSightLayoutHeld held(&window);
        window.render(&picture);
    }
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(page->testAttribute(Qt::WA_PendingResizeEvent));

    // The size changes again while hidden, so a layout done early at 120 by 80 would be out of
    // date. The check below wants the geometry for 160 by 90.
    page->resize(160, 90);
    page->show();
    // At least one, since the page and the inner widget may each hear a resize as the layout runs.
    EXPECT_GE(heard, 1);
    EXPECT_EQ(inner->geometry(), page->rect().marginsRemoved(layout->contentsMargins()));

    // Without the hold, the same picture tells the hidden page of its size at once.
    auto* other = new QWidget(&window);
    // A child made after its window was shown stays hidden until it is shown itself, so this
    // resize is left pending as well.
    other->resize(50, 50);
    other->installEventFilter(&filter);
    // Starts the count afresh. The page is on screen and has had its events by now, so the one
    // resize expected below is the new widget's.
    heard = 0;
    window.render(&picture);
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace rurevuru
