#include "MaskBuffersFixture.hpp"

#include <ComposerTools/MaskModel.hpp>

#include <Worker/ToolDocumentEdits.hpp>

#include <platform/gpu/PixelBuffer.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

namespace composer_tools {
namespace {

using model::MaskToolType;

TEST(MaskModelTest, SettingsByToolType)
{
    struct Case {
        MaskToolType type;
        std::optional<MaskParameter> inset;
        std::optional<MaskParameter> opacity;
        std::optional<MaskParameter> size;
    };
    const Case cases[] = {
        { MaskToolType::erase, MaskParameter::eraseInset, MaskParameter::eraseOpacity, MaskParameter::eraseSize },
        { MaskToolType::paint, MaskParameter::paintInset, MaskParameter::paintOpacity, MaskParameter::paintSize },
        { MaskToolType::rectangle, std::nullopt, MaskParameter::rectangleOpacity, std::nullopt },
        { MaskToolType::ellipse, std::nullopt, MaskParameter::ellipseOpacity, std::nullopt },
        { MaskToolType::wand, std::nullopt, std::nullopt, std::nullopt },
    };
    const auto check = [](auto mapping, MaskToolType type, std::optional<MaskParameter> expected) {
        if (expected) {
            EXPECT_EQ(mapping(type), *expected) << static_cast<int>(type);
            return;
        }
        try {
            mapping(type);
            ADD_FAILURE() << "no stop for " << static_cast<int>(type);
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), "ILLEGAL MASK TOOL TYPE: " + std::to_string(static_cast<int>(type)));
        }
    };
    for (const Case& c : cases) {
        check(insetParameter, c.type, c.inset);
        check(opacityParameter, c.type, c.opacity);
        check(sizeParameter, c.type, c.size);
    }
}

TEST(MaskModelTest, DocumentReadsAndWritesByToolType)
{
    model::MaskDocument document { 0.1F, true, 0.2F, 30, false, 0.4F, 50, 0.6F, MaskToolType::paint, 0.3F };
    EXPECT_FLOAT_EQ(maskOpacity(document, MaskToolType::ellipse), 0.1F);
    EXPECT_FLOAT_EQ(maskOpacity(document, MaskToolType::erase), 0.2F);
    EXPECT_FLOAT_EQ(maskOpacity(document, MaskToolType::paint), 0.4F);
    EXPECT_FLOAT_EQ(maskOpacity(document, MaskToolType::rectangle), 0.6F);
    EXPECT_FLOAT_EQ(maskOpacity(document, MaskToolType::wand), 0);
    EXPECT_TRUE(maskInset(document, MaskToolType::erase));
    EXPECT_FALSE(maskInset(document, MaskToolType::rectangle));
    EXPECT_FLOAT_EQ(maskSize(document, MaskToolType::paint), 50);
    EXPECT_FLOAT_EQ(maskSize(document, MaskToolType::wand), 0);
    EXPECT_EQ(settingMaskOpacity(document, 0.9F, MaskToolType::wand), document);
    const model::MaskDocument rectangle = settingMaskOpacity(document, 0.9F, MaskToolType::rectangle);
    EXPECT_FLOAT_EQ(rectangle.rectangleOpacity, 0.9F);
    EXPECT_FLOAT_EQ(rectangle.ellipseOpacity, 0.1F);
}

TEST(MaskModelTest, ActionsAndUndoablePart)
{
    EXPECT_TRUE(MaskAction::undo().isUndo());
    EXPECT_FALSE(MaskAction::mask().isUndo());
    EXPECT_EQ(MaskAction::parameter(MaskParameter::paintSize).maskParameter(), MaskParameter::paintSize);
    EXPECT_NE(MaskAction::parameter(MaskParameter::paintSize), MaskAction::maskAndParameter(MaskParameter::paintSize));
    MaskModel model { { worker::defaultMaskDocument(), {}, model::MaskLoadable::create(QUrl::fromLocalFile("/a.png")) },
        std::any(1) };
    model.setUndoableModel({ worker::settingSelectedTool(worker::defaultMaskDocument(), MaskToolType::paint), {} });
    EXPECT_EQ(model.state.document.selectedTool, MaskToolType::paint);
    EXPECT_NE(model.state.maskLoadable, nullptr);
    EXPECT_TRUE(model.hasScratch());
}

TEST_F(MaskBufferStates, SavingNamesFilesOnceForUnchangedPixels)
{
    const qsizetype before = savedFileCount();
    const auto saved = toolState().savingBuffers();
    ASSERT_TRUE(saved);
    EXPECT_EQ(savedFileCount(), before + 3);
    EXPECT_EQ(saved->currMaskBufferState.url, curr->url());
    // Again without a change: no file written, the same state.
    const auto again = saved->savingBuffers();
    ASSERT_TRUE(again);
    EXPECT_EQ(savedFileCount(), before + 3);
    EXPECT_EQ(*again, *saved);
    // The same pixels saved to another file make another state.
    curr->clear();
    const auto resaved = saved->savingBuffers();
    ASSERT_TRUE(resaved);
    EXPECT_NE(*resaved, *saved);
    EXPECT_EQ(savedFileCount(), before + 4);
}

TEST_F(MaskBufferStates, SynchronisingFollowsTheStatesFile)
{
    pixel(*curr, 3, 4) = 200;
    const auto saved = toolState().savingBuffers();
    ASSERT_TRUE(saved);
    const MaskBufferState withFile = saved->currMaskBufferState;

    // The buffer remembers the state's file: nothing is read, even though its pixels were changed behind it.
    pixel(*curr, 3, 4) = 90;
    withFile.synchronizeBuffer();
    EXPECT_EQ(pixel(*curr, 3, 4), 90);

    // A state without a file clears a buffer that remembers one.
    MaskBufferState { curr, std::nullopt }.synchronizeBuffer();
    EXPECT_EQ(pixel(*curr, 3, 4), 0);
    EXPECT_FALSE(curr->url().has_value());

    // Back to the saved file: read from disk.
    withFile.synchronizeBuffer();
    EXPECT_EQ(pixel(*curr, 3, 4), 200);
    EXPECT_EQ(curr->url(), withFile.url);

    // A buffer that remembers no file and a state without one: left as it is.
    const auto unsaved = buffer("WORK");
    pixel(*unsaved, 1, 1) = 77;
    MaskBufferState { unsaved, std::nullopt }.synchronizeBuffer();
    EXPECT_EQ(pixel(*unsaved, 1, 1), 77);

    // A file that cannot be read leaves the buffer as it was.
    MaskBufferState { curr, QUrl::fromLocalFile(QStringLiteral("/nonexistent/mask.png")) }.synchronizeBuffer();
    EXPECT_EQ(pixel(*curr, 3, 4), 200);
    EXPECT_EQ(curr->url(), withFile.url);
}

} // namespace
} // namespace composer_tools
