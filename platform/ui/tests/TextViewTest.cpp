#include <platform/ui/TextView.hpp>

#include <platform/testing/WindowActivation.hpp>

#include <gtest/gtest.h>

#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using platform::ui::TextView;

struct ShownTextView {
    ShownTextView()
    {
        view.resize(300, 200);
        exposed = platform::testing::showActive(view);
    }
    platform::testing::FocusLock focus;
    TextView view;
    bool exposed = false;
};

TEST(TextViewTest, TypedTextTakesTheViewsFontColourAndAlignment)
{
    ShownTextView shown;
    ASSERT_TRUE(shown.exposed);
    TextView& view = shown.view;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(40);
    view.setTextFont(font);
    view.setForegroundColor(Qt::red);
    view.setParagraphAlignment(Qt::AlignHCenter);
    view.becomeFirstResponder();
    QTest::keyClicks(&view, QStringLiteral("ab"));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, QStringLiteral("c"));
    EXPECT_EQ(view.text(), QStringLiteral("ab\nc"));
    EXPECT_TRUE(view.hasFocus());
    EXPECT_EQ(view.textFont().pointSizeF(), 40);

    // A point of the font is a pixel on screen: the line is as high as the font at 40 pixels.
    const QTextBlock first = view.document()->firstBlock();
    ASSERT_EQ(first.layout()->lineCount(), 1);
    QFont pixels(font);
    pixels.setPixelSize(40);
    EXPECT_NEAR(first.layout()->lineAt(0).height(), QFontMetricsF(pixels).height(), 1.0);

    // Both paragraphs, the typed one too, are centred and drawn in the colour.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QTextLine line = block.layout()->lineAt(0);
        const double centre = line.cursorToX(0) + line.naturalTextWidth() / 2;
        EXPECT_NEAR(centre, line.width() / 2, 2.0) << block.text().toStdString();
    }
    EXPECT_EQ(view.palette().color(QPalette::Text), QColor(Qt::red));

    view.setText(QString());
    EXPECT_TRUE(view.text().isEmpty());
}

TEST(TextViewTest, PastedTextIsPlain)
{
    // What a paste or a drop hands over.
    struct Receiving : TextView {
        using TextView::insertFromMimeData;
    } view;
    QMimeData rich;
    rich.setText(QStringLiteral("bold big"));
    rich.setHtml(QStringLiteral("<b>bold</b> <span style='font-size:90pt'>big</span>"));
    view.insertFromMimeData(&rich);
    EXPECT_EQ(view.text(), QStringLiteral("bold big"));
    EXPECT_FALSE(view.document()->toHtml().contains(QStringLiteral("90pt")));
}

TEST(TextViewTest, ContentInsetKeepsTheEdgeFreeAndTheBackgroundFillsTheView)
{
    ShownTextView shown;
    ASSERT_TRUE(shown.exposed);
    TextView& view = shown.view;
    view.setBackgroundBrush(QBrush(QColor(0, 200, 0)));
    view.setContentInset({ 0, 0, 80, 0 });
    EXPECT_EQ(view.contentInset().bottom, 80);
    EXPECT_EQ(view.viewport()->height(), 120);
    QCoreApplication::processEvents();
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(150, 60), QColor(0, 200, 0));
    view.setContentInset({});
    EXPECT_EQ(view.viewport()->height(), 200);
    const double margin = view.document()->documentMargin();
    EXPECT_EQ(view.textContainerInset().left, margin);
    EXPECT_EQ(view.textContainerInset().top, margin);
}

} // namespace
