// What the editor makes is drawn as measured: the layer's worker draws the element's lines where the text
// layout sets them, and the editor's screen shows the tool bar and the text as chosen.
#include "TextEditorStage.hpp"

#include <Text/FontNamesTableViewController.hpp>
#include <Text/TextElementComposing.hpp>

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <Model/RenderContext.hpp>
#include <Worker/TextElementWorker.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/text/TextLayout.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QGlyphRun>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>

namespace {

using text::testing::dejaVu;
using text::testing::EditorStage;
using text::testing::waitFor;

// The box of the pixels at least half covered inside the region; empty when none is.
QRect inkBox(const QImage& image, const QRect& region)
{
    QRect box;
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

TEST(TextElementPixelsTest, TheWorkerDrawsTheElementsLinesWhereTheLayoutSetsThem)
{
    const QFont font = platform::text::fontAtSize(dejaVu("DejaVu Sans", 36), 0);
    const text::TextEditorContent content { font, QStringLiteral("Centred text\non three\nlines, wrapped"),
        model::TextAlignment::center, std::nullopt, QColor(20, 20, 160) };
    const auto element = text::composeTextElement(content, nullptr, 230);
    ASSERT_TRUE(element);
    const QRectF rect = element->layoutRect;
    const auto lines
        = platform::text::layoutText(element->text, font, platform::text::ParagraphAlignment::center, rect);
    ASSERT_GT(lines.size(), 3U) << "a line wraps at the width limit";

    const int width = static_cast<int>(std::ceil(rect.width())) + 20;
    const int height = static_cast<int>(std::ceil(rect.height())) + 20;

    // The element as the editor hands it over, drawn by a layer's worker.
    QTemporaryDir folder;
    metal_globals::ImageCacheManager cache(folder.path(), metal_globals::MetalGlobals::shared().device());
    bool cached = false;
    text::cacheAtlasTexture(*element, &cache).then([&] { cached = true; });
    ASSERT_TRUE(waitFor([&] { return cached; }));
    const auto worker = worker::TextElementWorker::create(QUuid::createUuid(), *element, worker::WorkerServices { &cache });
    bool loaded = false;
    worker->load(false).then([&](const model::LoadResult&) { loaded = true; });
    ASSERT_TRUE(waitFor([&] { return loaded; }));
    model::RenderContext context;
    context.transform = QTransform::fromScale(2.0 / width, -2.0 / height);
    context.opacity = 1;
    const QImage drawn = metal_globals::OffscreenRenderer::renderImage(width, height, worker->render(context));

    // The same lines set by QPainter in the same rectangle.
    QImage painted(width, height, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(20, 20, 160));
        painter.translate(width / 2.0, height / 2.0);
        for (const auto& line : lines) {
            for (const auto& run : line.runs) {
                QGlyphRun glyphs;
                glyphs.setRawFont(run.font);
                QList<quint32> indexes;
                QList<QPointF> positions;
                for (const auto& glyph : run.glyphs) {
                    indexes.push_back(glyph.glyph);
                    positions.push_back(glyph.position);
                }
                glyphs.setGlyphIndexes(indexes);
                glyphs.setPositions(positions);
                painter.drawGlyphRun(QPointF(0, 0), glyphs);
            }
        }
    }
    drawn.save(platform::testing::artifactPath(QStringLiteral("text-element-worker.png")));
    painted.save(platform::testing::artifactPath(QStringLiteral("text-element-painter.png")));

    // Line by line, the ink boxes agree within a pixel.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QRectF band;
        for (const auto& run : lines[i].runs) {
            for (const auto& glyph : run.glyphs) {
                band = band.united(glyph.imageBounds);
            }
        }
        const QRect region = band.translated(width / 2.0, height / 2.0).toAlignedRect().adjusted(-3, -3, 3, 3);
        const QRect fromWorker = inkBox(drawn, region);
        const QRect fromPainter = inkBox(painted, region);
        ASSERT_FALSE(fromPainter.isEmpty()) << "line " << i;
        EXPECT_NEAR(fromWorker.left(), fromPainter.left(), 1) << "line " << i;
        EXPECT_NEAR(fromWorker.right(), fromPainter.right(), 1) << "line " << i;
        EXPECT_NEAR(fromWorker.top(), fromPainter.top(), 1) << "line " << i;
        EXPECT_NEAR(fromWorker.bottom(), fromPainter.bottom(), 1) << "line " << i;
    }
}

// Screenshots of the editor in both appearances, one row and two, and what it checks in them.
TEST(TextEditorScreenshotTest, ToolBarAndTextInBothAppearances)
{
    model::TextElement element = text::testing::sampleElement(
        QStringLiteral("Hello\nthere"), dejaVu("DejaVu Serif", 60, QStringLiteral("Bold")), model::TextAlignment::center);
    element.textColor = QColor(220, 30, 30);
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        const QString suffix = appearance == platform::ui::Appearance::light ? "-light.png" : "-dark.png";
        for (const QSize size : { QSize(1024, 600), QSize(390, 640) }) {
            EditorStage stage(element, 1000, false, nullptr, size);
            ASSERT_TRUE(stage.shown);
            stage.editor->animatedTransitioningDidEnd(true);
            ASSERT_TRUE(waitFor([&] { return stage.editor->appearanceState()
                    == platform::ui::ViewController::AppearanceState::appeared; }));
            QCoreApplication::processEvents();
            const QImage image = stage.host.grab().toImage();
            const bool oneRow = size.width() >= platform::ui::regularWidthThreshold;
            image.save(platform::testing::artifactPath(
                QStringLiteral("text-editor-%1").arg(oneRow ? "one-row" : "two-rows") + suffix));

            // The "T" in the text colour.
            const QRect t = stage.bar().textColorButton()->geometry().translated(stage.bar().view()->pos());
            EXPECT_FALSE(inkBox(image, t).isEmpty());
            bool red = false;
            for (int y = t.top(); y <= t.bottom() && !red; ++y) {
                for (int x = t.left(); x <= t.right() && !red; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    red = pixel.red() > 190 && pixel.green() < 70 && pixel.blue() < 70;
                }
            }
            EXPECT_TRUE(red) << "the T is drawn in the text colour";
            // The checkerboard inside the fill button: white and pale blue cells side by side.
            const QRect fill = stage.bar().fillColorButton()->geometry().translated(stage.bar().view()->pos());
            const QColor first = image.pixelColor(fill.left() + 4, fill.top() + 18);
            const QColor second = image.pixelColor(fill.left() + 12, fill.top() + 18);
            for (const QColor& cell : { first, second }) {
                EXPECT_TRUE(cell == QColor(255, 255, 255) || cell == QColor(223, 226, 255)) << cell.name().toStdString();
            }
            EXPECT_NE(first, second) << "two colours of cells";
            // The typed text in red on the checkerboard.
            EXPECT_FALSE(inkBox(image, stage.editor->textView()->geometry()).isEmpty());

            if (oneRow) {
                // The family picker and the fill chooser over the editor.
                QTest::mouseClick(stage.bar().fontButton(), Qt::LeftButton);
                ASSERT_TRUE(waitFor([&] { return stage.bar().presentedViewController() != nullptr
                        && stage.bar().presentedViewController()->appearanceState()
                        == platform::ui::ViewController::AppearanceState::appeared; }));
                ASSERT_TRUE(waitFor([&] {
                    auto* navigation
                        = dynamic_cast<platform::ui::NavigationController*>(stage.bar().presentedViewController());
                    auto* families = navigation
                        ? dynamic_cast<text::FontNamesTableViewController*>(navigation->topViewController())
                        : nullptr;
                    return families != nullptr && families->tableView()->topLevelItemCount() > 0;
                }));
                stage.host.grab().save(platform::testing::artifactPath(QStringLiteral("text-editor-font-picker") + suffix));
                platform::testing::keyClickActive(stage.bar().presentedViewController()->view(), Qt::Key_Escape);
                ASSERT_TRUE(waitFor([&] { return stage.bar().presentedViewController() == nullptr; }));
                QTest::mouseClick(stage.bar().fillColorButton(), Qt::LeftButton);
                ASSERT_TRUE(waitFor([&] { return stage.bar().presentedViewController() != nullptr
                        && stage.bar().presentedViewController()->appearanceState()
                        == platform::ui::ViewController::AppearanceState::appeared; }));
                stage.host.grab().save(platform::testing::artifactPath(QStringLiteral("text-editor-fill-chooser") + suffix));
                platform::testing::keyClickActive(stage.bar().presentedViewController()->view(), Qt::Key_Escape);
                ASSERT_TRUE(waitFor([&] { return stage.bar().presentedViewController() == nullptr; }));
            }
        }
    }
}

} // namespace
