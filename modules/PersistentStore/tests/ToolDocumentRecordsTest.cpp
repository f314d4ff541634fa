#include "StoreSandbox.hpp"

#include <PersistentStore/ToolDocumentRecords.hpp>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using ToolDocumentRecords = StoreSandbox;

model::MaskDocument mask(model::MaskToolType tool)
{
    return { 0.5F, true, 0.25F, 30, false, 0.75F, 20, 1, tool, 0.4F };
}

TEST_F(ToolDocumentRecords, InsertAndReadBackEachShape)
{
    const std::optional<model::ToolDocument> cases[] = {
        std::nullopt,
        model::ToolDocument { std::nullopt, mask(model::MaskToolType::ellipse) },
        model::ToolDocument { model::CropDocument { true }, std::nullopt },
        model::ToolDocument { model::CropDocument { false }, mask(model::MaskToolType::paint) },
    };
    for (const auto& value : cases) {
        auto record = insertToolDocument(value, context());
        EXPECT_EQ(readToolDocument(*record), value.value_or(model::ToolDocument {}));
        EXPECT_EQ(record->toOne("cropDocument") != nullptr, value && value->cropDocument.has_value());
    }
}

TEST_F(ToolDocumentRecords, AStoredToolOutsideTheKnownPositionsReadsAsTheWand)
{
    auto record = insertMaskDocument(mask(model::MaskToolType::rectangle), context());
    for (const std::int64_t position : { 7, -1 }) {
        record->setValue("selectedTool", position);
        EXPECT_EQ(readMaskDocument(*record).selectedTool, model::MaskToolType::wand) << position;
    }
}

TEST_F(ToolDocumentRecords, WritesChangeOnlyWhatDiffersAndUnlinkDroppedParts)
{
    const model::ToolDocument both { model::CropDocument { true }, mask(model::MaskToolType::erase) };
    auto record = insertToolDocument(both, context());
    insert<ManagedComposedElement>()->setToOne("toolDocument", record);
    context().save();
    updateToolDocument(*record, both);
    EXPECT_FALSE(context().hasChanges());

    const auto crop = record->toOne("cropDocument");
    updateToolDocument(*record, { std::nullopt, both.maskDocument });
    EXPECT_EQ(record->toOne("cropDocument"), nullptr);
    EXPECT_NE(crop->context(), nullptr);
    updateToolDocument(*record, both);
    EXPECT_NE(record->toOne("cropDocument"), crop);
    EXPECT_EQ(readToolDocument(*record), both);

    model::ToolDocument edited = both;
    edited.maskDocument->paintSize = 64;
    updateToolDocument(*record, edited);
    EXPECT_EQ(readToolDocument(*record), edited);

    context().save();
    EXPECT_TRUE(PersistentStore::deleteUnreferencedToolDocuments(context()));
    // The unlinked crop part is left for the clean-up, which removes it.
    EXPECT_EQ(crop->context(), nullptr);
    EXPECT_EQ(context().count(ManagedCropDocument::fetchRequest()), 1u);
}

} // namespace
} // namespace persistent_store_test
