// Whole frames of compositions drawn through the frame renderer and the workers, compared pixel by pixel.
#include "WorkerGpuSupport.hpp"

#include <Worker/CompositionWorker.hpp>
#include <Worker/FrameRenderer.hpp>

#include <Model/MaskLoadable.hpp>

#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Texture.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <ChromaKeyCoverage.hpp>

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace worker;
using namespace worker_gpu_test;
using common::testing::keyCoverage;
using platform::testing::pixelMatches;

constexpr int size = 64;
const common::ChromaFilter greenKey(true, QColor::fromRgbF(0, 1, 0, 1), 0.2F, 0.2F);

// A subject on a green screen: columns of green, a skin tone, the key's soft edge and blue.
QImage greenScreenPicture()
{
    QImage image(size, size, QImage::Format_ARGB32);
    const QColor columns[4] = { QColor(0, 255, 0), QColor(224, 172, 105), QColor(64, 191, 64), QColor(0, 0, 255) };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.setPixelColor(x, y, columns[x / 16]);
        }
    }
    return image;
}

QColor stripeColour(int sourceRow)
{
    const int stripe = sourceRow / 8;
    return QColor(stripe * 32, 255 - stripe * 32, (stripe % 2) * 255);
}

// Horizontal stripes, a colour per eighth of the height, so that every row tells where it came from.
QImage stripedPicture()
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.setPixelColor(x, y, stripeColour(y));
        }
    }
    return image;
}

QImage renderFrame(const model::Composition& composition, double tick)
{
    FrameRequest request;
    request.parentTransform = canvasToClip(size, size);
    return metal_globals::OffscreenRenderer::renderImage(size, size, makeCompositionRenderer(composition, request, tick));
}

model::Composition compositionOf(std::vector<model::ComposedElement> layers)
{
    return model::Composition(QRectF(-size / 2.0, -size / 2.0, size, size), std::move(layers), QUuid::createUuid());
}

TEST(WorkerPixelTest, KeyedImageLayerRemovesTheGreenAndKeepsTheSubject)
{
    const QImage picture = greenScreenPicture();
    const auto frame = renderFrame(
        compositionOf({ loadedImageLayer({ .picture = picture, .size = QSizeF(size, size), .chroma = greenKey }) }), 10);
    frame.save(platform::testing::artifactPath("worker-keyed-image.png"));
    for (int column = 0; column < 4; ++column) {
        const int x = column * 16 + 8;
        const QColor source = picture.pixelColor(x, 32);
        const double coverage = keyCoverage(greenKey, source);
        const QColor shown = frame.pixelColor(x, 32);
        EXPECT_NEAR(shown.alphaF(), coverage, 0.02) << "column " << column;
        if (coverage > 0.5) {
            EXPECT_TRUE(pixelMatches(frame, x, 32, QColor(source.red(), source.green(), source.blue(), shown.alpha()), 3))
                << "column " << column;
        }
    }
    EXPECT_EQ(frame.pixelColor(8, 32).alpha(), 0); // the green screen itself is gone
    EXPECT_EQ(frame.pixelColor(24, 32).alpha(), 255); // the subject is whole
}

// Crop edges are positions in the picture: what lies above `top` and below `bottom` goes, and what stays keeps
// its place on the canvas. The same frame in the offscreen renderer and in the editor's view.
class CroppedMaskedLayerTest : public ::testing::Test {
protected:
    model::Composition croppedAndMasked()
    {
        QImage maskImage(size, size, QImage::Format_Grayscale8);
        maskImage.fill(0);
        for (int y = 0; y < size; ++y) {
            for (int x = size / 2; x < size; ++x) {
                maskImage.setPixel(x, y, qRgb(255, 255, 255)); // the right half is cut away, the left half kept
            }
        }
        const QString maskPath = folder.filePath("mask.png");
        maskImage.save(maskPath);
        auto mask = model::MaskLoadable::create(QUrl::fromLocalFile(maskPath));
        mask->loadSync();
        return compositionOf({ loadedImageLayer({ .picture = stripedPicture(),
            .size = QSizeF(size, size),
            .crop = platform::geometry::EdgeInsets { 0.125, 0, 0.625, 1 },
            .mask = mask }) });
    }

    static void expectCroppedAndMasked(const QImage& frame, const char* where)
    {
        // Rows 8...39 of the picture stay at rows 8...39; the rest of the rows and the masked half are empty.
        for (const int row : { 2, 9, 20, 38, 45, 60 }) {
            const bool kept = row >= 9 && row <= 38;
            if (kept) {
                EXPECT_TRUE(pixelMatches(frame, 10, row, stripeColour(row), 2)) << where << " row " << row;
            } else {
                EXPECT_EQ(frame.pixelColor(10, row).alpha(), 0) << where << " row " << row;
            }
            EXPECT_EQ(frame.pixelColor(50, row).alpha(), 0) << where << " masked, row " << row;
        }
    }

    QTemporaryDir folder;
};

TEST_F(CroppedMaskedLayerTest, OffscreenRenderer)
{
    const QImage frame = renderFrame(croppedAndMasked(), 0);
    frame.save(platform::testing::artifactPath("worker-cropped-masked.png"));
    expectCroppedAndMasked(frame, "offscreen");
}

TEST_F(CroppedMaskedLayerTest, EditorView)
{
    metal_globals::RenderableMTKView view;
    view.resize(size, size);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    platform::async::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(50));
    FrameRequest request;
    request.parentTransform = canvasToClip(size, size);
    // The layers own their workers; frames only point at them.
    const auto composition = croppedAndMasked();
    view.renderer = makeCompositionRenderer(composition, request, 0);
    view.draw();
    const QImage shown = view.grabFramebuffer().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(size, size));
    shown.save(platform::testing::artifactPath("worker-cropped-masked-view.png"));
    // The view is cleared opaque: empty pixels show the clear colour, so compare the kept rows and the edges of
    // the crop through the picture's colours.
    for (const int row : { 9, 20, 38 }) {
        EXPECT_TRUE(pixelMatches(shown, 10, row, stripeColour(row), 2)) << "row " << row;
    }
    for (const int row : { 2, 45, 60 }) {
        EXPECT_FALSE(pixelMatches(shown, 10, row, stripeColour(row), 2)) << "row " << row;
    }
}

TEST(WorkerPixelTest, NestedCompositionDrawsItsLayersAtTheOuterLayersPlace)
{
    // A red square inside a nested composition, the nested layer moved right by a quarter of the frame and drawn
    // over a blue background layer.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(size, size, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const auto nested = compositionOf({ loadedImageLayer({ .picture = red, .size = QSizeF(16, 16) }) });
    const model::ComposedElement nestedLayer(1, std::nullopt, std::nullopt, nested, QUuid::createUuid(), false, 1,
        nullptr, nullptr, stillMotion(100, QTransform::fromTranslate(16, 0)), 0, std::nullopt, 0,
        std::make_shared<CompositionWorker>(nested));
    const auto frame = renderFrame(
        compositionOf({ loadedImageLayer({ .picture = blue, .size = QSizeF(size, size) }), nestedLayer }), 50);
    frame.save(platform::testing::artifactPath("worker-nested.png"));
    EXPECT_TRUE(pixelMatches(frame, 48, 32, Qt::red, 1)); // centre moved from (32, 32) to (48, 32)
    EXPECT_TRUE(pixelMatches(frame, 32, 32, Qt::blue, 1));
    EXPECT_TRUE(pixelMatches(frame, 5, 5, Qt::blue, 1));
}

} // namespace
