#include <Worker/ToolDocumentEdits.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using model::CropDocument;
using model::MaskDocument;
using model::MaskToolType;
using model::ToolDocument;

TEST(ToolDocumentEditsTest, DefaultsAreTheToolsStartingSettings)
{
    EXPECT_EQ(worker::defaultCropDocument(), CropDocument { false });
    EXPECT_EQ(
        worker::defaultMaskDocument(), (MaskDocument { 1, false, 1, 40, false, 1, 40, 1, MaskToolType::wand, 0.2f }));
    EXPECT_EQ(
        worker::defaultToolDocument(), (ToolDocument { worker::defaultCropDocument(), worker::defaultMaskDocument() }));
}

TEST(ToolDocumentEditsTest, EachMaskSetterChangesItsOwnFieldOnly)
{
    // Every field differs from every other, so a setter writing the wrong field shows.
    const MaskDocument base { 0.1f, false, 0.2f, 10, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f };
    struct Case {
        std::string name;
        std::function<MaskDocument(const MaskDocument&)> edit;
        MaskDocument expected;
    };
    const std::vector<Case> cases {
        { "ellipse opacity", [](const MaskDocument& d) { return worker::settingEllipseOpacity(d, 0.9f); },
            { 0.9f, false, 0.2f, 10, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f } },
        { "erase inset", [](const MaskDocument& d) { return worker::settingEraseInset(d, true); },
            { 0.1f, true, 0.2f, 10, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f } },
        { "erase opacity", [](const MaskDocument& d) { return worker::settingEraseOpacity(d, 0.9f); },
            { 0.1f, false, 0.9f, 10, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f } },
        { "erase size", [](const MaskDocument& d) { return worker::settingEraseSize(d, 70); },
            { 0.1f, false, 0.2f, 70, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f } },
        { "paint inset", [](const MaskDocument& d) { return worker::settingPaintInset(d, true); },
            { 0.1f, false, 0.2f, 10, true, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f } },
        { "paint opacity", [](const MaskDocument& d) { return worker::settingPaintOpacity(d, 0.9f); },
            { 0.1f, false, 0.2f, 10, false, 0.9f, 20, 0.4f, MaskToolType::erase, 0.5f } },
        { "paint size", [](const MaskDocument& d) { return worker::settingPaintSize(d, 70); },
            { 0.1f, false, 0.2f, 10, false, 0.3f, 70, 0.4f, MaskToolType::erase, 0.5f } },
        { "rectangle opacity", [](const MaskDocument& d) { return worker::settingRectangleOpacity(d, 0.9f); },
            { 0.1f, false, 0.2f, 10, false, 0.3f, 20, 0.9f, MaskToolType::erase, 0.5f } },
        { "selected tool", [](const MaskDocument& d) { return worker::settingSelectedTool(d, MaskToolType::ellipse); },
            { 0.1f, false, 0.2f, 10, false, 0.3f, 20, 0.4f, MaskToolType::ellipse, 0.5f } },
        { "wand sensitivity", [](const MaskDocument& d) { return worker::settingWandSensitivity(d, 0.9f); },
            { 0.1f, false, 0.2f, 10, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.9f } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.edit(base), c.expected) << c.name;
    }
}

TEST(ToolDocumentEditsTest, CropAndToolSettersReplaceOnePart)
{
    EXPECT_EQ(worker::settingIsConstrained(CropDocument { false }, true), CropDocument { true });
    EXPECT_EQ(worker::settingIsConstrained(CropDocument { true }, false), CropDocument { false });

    const MaskDocument mask { 0.1f, false, 0.2f, 10, false, 0.3f, 20, 0.4f, MaskToolType::erase, 0.5f };
    const ToolDocument both { CropDocument { true }, mask };
    EXPECT_EQ(
        worker::settingCropDocument(both, CropDocument { false }), (ToolDocument { CropDocument { false }, mask }));
    EXPECT_EQ(worker::settingCropDocument(both, std::nullopt), (ToolDocument { std::nullopt, mask }));
    EXPECT_EQ(worker::settingMaskDocument(both, std::nullopt), (ToolDocument { CropDocument { true }, std::nullopt }));
    EXPECT_EQ(worker::settingMaskDocument(ToolDocument {}, worker::defaultMaskDocument()),
        (ToolDocument { std::nullopt, worker::defaultMaskDocument() }));
}

} // namespace
