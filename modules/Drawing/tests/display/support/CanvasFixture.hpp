#pragma once

// A test canvas on screen, 400 x 300 points with the canvas origin at its centre (200, 150), and what the tests
// of its tools read back from it.
#include "../../DocumentFixtures.hpp"
#include "TestDrawingCanvas.hpp"

#include <platform/testing/ImageCompare.hpp>

#include <Graphics/ShapeOperations.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace drawing_test {

class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing::DrawingVersionManager::shared().reset();
        drawing::DrawingThumbnailCache::shared().needsUpdate.clear();
    }

    static std::unique_ptr<TestDrawingCanvas> show(
        Wrappers elements = {}, bool pressure = false, std::optional<std::set<std::int64_t>> selection = std::nullopt)
    {
        auto document = documentWith(std::move(elements), std::move(selection));
        document.brushSize = 6;
        document.eraserSize = 20;
        document.isPressureEnabled = pressure;
        document.fillColor = model::Color::solid(QColor(30, 120, 220));
        document.polygonNumberOfPoints = 5;
        document.polygonInnerRadiusPercent = 0.5F;
        document.flowerNumberOfPoints = 8;
        document.flowerInnerRadiusPercent = 0.5F;
        document.flowerInnerCurvePercent = 0.3F;
        document.flowerOuterCurvePercent = 0.6F;
        auto canvas = std::make_unique<TestDrawingCanvas>(document);
        canvas->resize(400, 300);
        canvas->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(canvas.get(), 20000));
        canvas->activateWindow();
        canvas->setFocus();
        return canvas;
    }

    // A copy: the store hands out copies of its model.
    static Wrappers elementsOn(TestDrawingCanvas& canvas)
    {
        return drawing::elementsOf(drawingAt(canvas.store().model().document));
    }

    static std::size_t elementCount(TestDrawingCanvas& canvas) { return elementsOn(canvas).size(); }

    // The canvas box of the shape at the index (the last one by default).
    static QRectF shapeBox(TestDrawingCanvas& canvas, std::optional<std::size_t> index = std::nullopt)
    {
        const auto elements = elementsOn(canvas);
        return graphics::boundingBox(*elements.at(index.value_or(elements.size() - 1)).shape()).rect();
    }

    static void saveScreenshot(TestDrawingCanvas& canvas, const QString& name, platform::ui::Appearance appearance)
    {
        canvas.update();
        QApplication::processEvents();
        canvas.grab().save(platform::testing::artifactPath(
            QStringLiteral("%1-%2.png").arg(name, appearance == platform::ui::Appearance::light ? "light" : "dark")));
    }
};

} // namespace drawing_test
