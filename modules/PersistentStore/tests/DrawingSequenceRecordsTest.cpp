#include "StoreSandbox.hpp"

#include <PersistentStore/DrawingSequenceRecords.hpp>

#include <Model/DrawingElementWrapper.hpp>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
using DrawingSequenceRecords = StoreSandbox;

model::Drawing frame(QUuid id = QUuid::createUuid())
{
    return model::Drawing(id, { 0, 0, 10, 10 }, std::vector<model::DrawingElementWrapper> {}, 1);
}

DrawingStoreDataProvider emptyData()
{
    return [](const model::Drawing&) { return std::pair { DrawingGraphicsData {}, DrawingRenderingData {} }; };
}

model::DrawingSequence sequenceOf(std::vector<model::Drawing> drawings, QUuid id = QUuid::createUuid())
{
    return model::DrawingSequence(id, std::move(drawings), 12, QStringLiteral("prop"), { 1, 2 });
}

std::vector<QUuid> storedOrder(const ManagedDrawingSequence& record)
{
    std::vector<QUuid> ids;
    for (const auto& drawing : record.toMany("drawings")) {
        ids.push_back(QUuid::fromString(*drawing->string("uuid")));
    }
    return ids;
}

std::vector<QUuid> idsOf(const std::vector<model::Drawing>& drawings)
{
    std::vector<QUuid> ids;
    for (const auto& drawing : drawings) {
        ids.push_back(drawing.id);
    }
    return ids;
}

TEST_F(DrawingSequenceRecords, InsertBindAndReadBack)
{
    const model::DrawingSequence sequence = sequenceOf({ frame(), frame(), frame() });
    auto record = insertDrawingSequence(sequence, emptyData(), context());
    context().save();
    bindPersistentStoreIds(*record, sequence);
    EXPECT_FALSE(sequence.drawings[1].persistentStoreId->isEmpty());
    const model::DrawingSequence read = readDrawingSequence(*record, nullptr);
    EXPECT_EQ(read, sequence);
    EXPECT_EQ(*read.persistentStoreId(), *sequence.persistentStoreId());

    // Inserting it again gives the stored record; a value with another drawing count then fails to bind.
    const model::DrawingSequence shorter = sequenceOf({ frame() }, sequence.id());
    EXPECT_EQ(insertDrawingSequence(shorter, emptyData(), context()), record);
    EXPECT_EQ(
        modelErrorOf([&] { bindPersistentStoreIds(*record, shorter); }), ManagedModelError::drawingCountsNotEqual);

    auto image = insert<ManagedImageElement>();
    EXPECT_EQ(modelErrorOf([&] { insertDrawingSequence(sequenceOf({}, *image->id()), emptyData(), context()); }),
        ManagedModelError::composableElementTypeDoesNotMatch);
}

TEST_F(DrawingSequenceRecords, UpdatesReconcileTheOrderedDrawingsByUuid)
{
    struct Case {
        const char* name;
        // Positions of the stored drawings a, b, c; 3 is a drawing of another sequence, 4 one never stored.
        std::vector<int> value;
        std::optional<ManagedModelError> error;
        bool relationshipWritten;
    };
    const Case cases[] = {
        { "Unchanged", { 0, 1, 2 }, std::nullopt, false },
        { "ReorderOnly", { 2, 0, 1 }, std::nullopt, true },
        { "DropOne", { 0, 2 }, std::nullopt, true },
        { "MoveInFromAnotherSequence", { 0, 3, 1, 2 }, std::nullopt, true },
        { "DuplicateUuid", { 0, 1, 1, 2 }, ManagedModelError::drawingCountsNotEqual, false },
        { "NeverStored", { 0, 4 }, ManagedModelError::drawingNotFound, false },
    };
    for (const Case& c : cases) {
        const std::vector<model::Drawing> drawings { frame(), frame(), frame(), frame(), frame() };
        const model::DrawingSequence stored = sequenceOf({ drawings[0], drawings[1], drawings[2] });
        auto record = insertDrawingSequence(stored, emptyData(), context());
        auto other = insertDrawingSequence(sequenceOf({ drawings[3] }), emptyData(), context());
        context().save();
        const auto before = record->toMany("drawings");

        std::vector<model::Drawing> wanted;
        for (const int position : c.value) {
            wanted.push_back(drawings[static_cast<std::size_t>(position)]);
        }
        model::DrawingSequence value = sequenceOf(wanted, stored.id());
        value.framesPerSecond = 24;
        if (c.error) {
            EXPECT_EQ(modelErrorOf([&] { updateDrawingSequence(*record, value, nullptr); }), *c.error) << c.name;
            // What was written before the failure stays for the caller to roll back.
            EXPECT_EQ(record->integer("framesPerSecond"), 24) << c.name;
        } else {
            updateDrawingSequence(*record, value, nullptr);
            EXPECT_EQ(storedOrder(*record), idsOf(wanted)) << c.name;
            EXPECT_EQ(readDrawingSequence(*record, nullptr), value) << c.name;
            context().save();
            // A drawing the value dropped stays in the store, held by no sequence.
            for (const auto& drawing : before) {
                EXPECT_NE(drawing->context(), nullptr) << c.name;
            }
        }
        if (std::string_view(c.name) == "MoveInFromAnotherSequence") {
            EXPECT_TRUE(other->toMany("drawings").empty());
        }
        EXPECT_EQ(record->toMany("drawings") != before, c.relationshipWritten) << c.name;
        context().rollback();
    }
}

TEST_F(DrawingSequenceRecords, AnUnchangedUpdateWritesNothing)
{
    const model::DrawingSequence sequence = sequenceOf({ frame(), frame() });
    auto record = insertDrawingSequence(sequence, emptyData(), context());
    context().save();
    updateDrawingSequence(*record, readDrawingSequence(*record, nullptr), nullptr);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(DrawingSequenceRecords, AnEmptySequenceHasOneDrawingAtFifteenFramesPerSecond)
{
    auto record = insertEmptyDrawingSequence(context());
    EXPECT_FALSE(context().hasChanges());
    const model::DrawingSequence read = readDrawingSequence(*record, nullptr);
    EXPECT_EQ(read.drawings.size(), 1u);
    EXPECT_EQ(read.framesPerSecond, 15);
    EXPECT_EQ(read.stride, (platform::geometry::Offset {}));
    EXPECT_EQ(read.propGuid, std::nullopt);
}

} // namespace
} // namespace persistent_store_test
