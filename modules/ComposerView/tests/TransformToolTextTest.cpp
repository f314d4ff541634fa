// The transform tool on a text layer: its side pills resize the text box or change its margin through the layer's
// text worker.
#include "TransformFixtures.hpp"

#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <Model/TextElement.hpp>
#include <Worker/TextElementWorker.hpp>

#include <gtest/gtest.h>

namespace {

using composer_view::Operation;
using composer_view_model::ComposerStateMutation;
using namespace composer_view_test;

// "Hello" in a 200 by 50 box with a margin of 10 around it: 220 by 70 on the canvas at scale 1.
model::TextElement hello(bool filled)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(24);
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::center,
        filled ? std::optional<QColor>(Qt::yellow) : std::nullopt, model::FontAtlas {}, font,
        QRectF(-100, -25, 200, 50), 10, QStringLiteral("Hello"), Qt::white);
}

model::ComposedElement textLayer(const model::TextElement& text, QPointF scale, bool withWorker)
{
    static metal_globals::ImageCacheManager cache(std::nullopt, metal_globals::MetalGlobals::shared().device());
    std::shared_ptr<worker::TextElementWorker> textWorker;
    if (withWorker) {
        textWorker = worker::TextElementWorker::create(QUuid::createUuid(), text, worker::WorkerServices { &cache });
    }
    return model::ComposedElement(1, std::nullopt, std::nullopt, text, QUuid::createUuid(), false, 0, nullptr, nullptr,
        motion({ { 0, {}, 0, scale }, { 60, {}, 0, scale } }), 0, std::nullopt, 0, textWorker);
}

TEST(TransformToolTextTest, SidePillsResizeTheBoxOrChangeTheMargin)
{
    // The view shows canvas point (x, y) at (400 + x, 300 + y); the pills sit 10 points outside the text's bounds.
    struct Case {
        const char* name;
        composer_view::TransformToolSettings settings;
        bool filled;
        QPointF scale;
        QPointF grab;
        QPointF to;
        std::int64_t operation;
        double width;
        double margin;
        bool withWorker = true;
    };
    const Case cases[] = {
        { "right pill widens both sides", plainCanvas, false, { 1, 1 }, { 520, 300 }, { 550, 300 },
            Operation::textWidth, (150 - 10) * 2, 10 },
        { "left pill widens both sides", plainCanvas, false, { 1, 1 }, { 280, 300 }, { 250, 300 }, Operation::textWidth,
            (150 - 10) * 2, 10 },
        { "a widened layer's width is in text units", plainCanvas, false, { 2, 1 }, { 630, 300 }, { 660, 300 },
            Operation::textWidth, (260.0 / 2 - 10) * 2, 10 },
        { "a heightened layer's margin is in text units", plainCanvas, false, { 1, 2 }, { 400, 220 }, { 400, 200 },
            Operation::textMargin, 200, 100.0 / 2 - 25 },
        { "past the centre line the width is 0", plainCanvas, false, { 1, 1 }, { 520, 300 }, { 350, 300 },
            Operation::textWidth, 0, 10 },
        { "top pill of a plain canvas, unfilled", plainCanvas, false, { 1, 1 }, { 400, 255 }, { 400, 235 },
            Operation::textMargin, 200, 65 - 25 },
        { "bottom pill of a filled text in box mode", advancedCanvas, true, { 1, 1 }, { 400, 345 }, { 400, 365 },
            Operation::textMargin, 200, 65 - 25 },
        { "the margin never goes below 0", plainCanvas, false, { 1, 1 }, { 400, 255 }, { 400, 320 },
            Operation::textMargin, 200, 0 },
        { "box mode offers no top pill on an unfilled text", advancedCanvas, false, { 1, 1 }, { 400, 255 },
            { 400, 235 }, Operation::move, 200, 10 },
        { "without a worker nothing changes", plainCanvas, false, { 1, 1 }, { 520, 300 }, { 550, 300 },
            Operation::textWidth, 200, 10, false },
    };
    for (const Case& c : cases) {
        const model::ComposedElement layer = textLayer(hello(c.filled), c.scale, c.withWorker);
        const auto textWorker = std::dynamic_pointer_cast<worker::TextElementWorker>(layer.worker);
        Gesture gesture(stateWith(layer), c.settings);
        gesture.down({ c.grab }, 1).move({ c.grab + (c.to - c.grab) / 10 }, 1.1).move({ c.to }, 1.2);
        ASSERT_NE(gesture.tool(), nullptr) << c.name;
        EXPECT_TRUE(gesture.tool()->isOperationResolved) << c.name;
        EXPECT_EQ(gesture.tool()->operation.rawValue, c.operation) << c.name;
        const model::TextElement* during = gesture.state.document.selectedComposedElement->element.textElement();
        ASSERT_NE(during, nullptr) << c.name;
        EXPECT_NEAR(during->layoutRect.width(), c.width, 1e-9) << c.name;
        EXPECT_NEAR(during->margin, c.margin, 1e-9) << c.name;
        EXPECT_EQ(during->layoutRect.center(), QPointF(0, 0)) << c.name << ": the box stays centred";
        if (c.operation == Operation::textWidth && c.width > 0) {
            EXPECT_GT(during->layoutRect.height(), 0) << c.name << ": the height follows the wrapped text";
        }
        if (textWorker && c.operation != Operation::move) {
            EXPECT_EQ(textWorker->textElement().layoutRect, during->layoutRect)
                << c.name << ": the worker has the change before any commit";
            EXPECT_EQ(textWorker->textElement().margin, during->margin) << c.name;
        }
        gesture.up(1.3);
        EXPECT_EQ(gesture.state.lastMutation, ComposerStateMutation::renderingModelEnded) << c.name;
        EXPECT_FALSE(gesture.state.hasScratchState()) << c.name;
        const model::TextElement* committed = gesture.state.document.selectedComposedElement->element.textElement();
        EXPECT_EQ(committed->layoutRect, during->layoutRect) << c.name;
        EXPECT_EQ(committed->margin, during->margin) << c.name;
    }
}

} // namespace
