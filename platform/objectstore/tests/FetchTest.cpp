#include "TestSchema.hpp"

#include <QTimeZone>

namespace objectstore_test {
namespace {

using Objects = std::vector<std::shared_ptr<ManagedObject>>;

class FetchTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store_ = open();
    }
    Context& context() { return store_->context(); }
    std::shared_ptr<ManagedObject> document(const char* title, int day)
    {
        auto made = context().insert("Document");
        made->setValue("title", title);
        made->setValue("lastEdited", QDateTime(QDate(2024, 1, day), QTime(12, 0), QTimeZone::utc()));
        return made;
    }
    std::vector<QString> titles(const FetchRequest& request)
    {
        std::vector<QString> result;
        for (const auto& object : context().fetch(request)) {
            result.push_back(object->string("title").value_or("-"));
        }
        return result;
    }

    std::unique_ptr<Store> store_;
};

TEST_F(FetchTest, SeesPendingInsertsAndLeavesOutPendingDeletes)
{
    auto saved = context().insert("ImageElement");
    auto doomed = context().insert("ImageElement");
    context().save();

    auto pending = context().insert("ImageElement");
    context().deleteObject(doomed);
    EXPECT_EQ(context().fetch({ "ImageElement" }), (Objects { saved, pending }));
    // Several inserts in one unsaved batch find each other by uuid.
    EXPECT_EQ(byUuid(context(), "Element", *pending->string("uuid")), pending);
    EXPECT_EQ(byUuid(context(), "Element", *doomed->string("uuid")), nullptr);
}

TEST_F(FetchTest, UuidMatchIgnoresLetterCaseForSavedAndUnsavedObjects)
{
    auto saved = context().insert("Layer");
    context().save();
    auto pending = context().insert("Layer");
    for (const auto& layer : { saved, pending }) {
        const QString lower = layer->string("uuid")->toLower();
        const auto found = context().fetch({ "Layer", Predicate::equalsIgnoringCase("uuid", lower) });
        EXPECT_EQ(found, Objects { layer });
        EXPECT_TRUE(context().fetch({ "Layer", Predicate::equals("uuid", lower) }).empty());
    }
}

TEST_F(FetchTest, ParentEntityFetchReturnsEveryKind)
{
    auto composition = context().insert("Composition");
    auto image = context().insert("ImageElement");
    context().save();
    auto text = context().insert("TextElement");
    EXPECT_EQ(context().fetch({ "Element" }), (Objects { composition, image, text }));
    FetchRequest ownEntityOnly { "Element" };
    ownEntityOnly.includesSubentities = false;
    EXPECT_TRUE(context().fetch(ownEntityOnly).empty());
    EXPECT_EQ(context().fetch({ "TextElement" }), Objects { text });
}

TEST_F(FetchTest, SortAndLimitMergeSavedAndUnsavedObjects)
{
    document("b", 2);
    document("d", 4);
    auto changed = document("a", 1);
    context().save();
    document("c", 3);
    changed->setValue("lastEdited", QDateTime(QDate(2024, 1, 5), QTime(12, 0), QTimeZone::utc()));

    const FetchRequest newestFirst { "Document", {}, { { "lastEdited", false } } };
    EXPECT_EQ(titles(newestFirst), (std::vector<QString> { "a", "d", "c", "b" }));
    FetchRequest firstTwo = newestFirst;
    firstTwo.fetchLimit = 2;
    EXPECT_EQ(titles(firstTwo), (std::vector<QString> { "a", "d" }));
    const FetchRequest byTitle { "Document", {}, { { "title", true } }, 3 };
    EXPECT_EQ(titles(byTitle), (std::vector<QString> { "a", "b", "c" }));
}

TEST_F(FetchTest, NullsSortFirstAscendingAndTiesKeepRowOrder)
{
    auto first = document("same", 1);
    auto untitled = context().insert("Document");
    auto second = document("same", 1);
    context().save();
    auto third = document("same", 1);
    EXPECT_EQ(context().fetch({ "Document", {}, { { "title", true } } }), (Objects { untitled, first, second, third }));
    EXPECT_EQ(
        context().fetch({ "Document", {}, { { "title", false } } }), (Objects { first, second, third, untitled }));
}

TEST_F(FetchTest, UnsavedChangesDecideWhetherASavedObjectMatches)
{
    auto layer = context().insert("Layer");
    layer->setValue("isMasked", true);
    context().save();
    const FetchRequest masked { "Layer", Predicate::equals("isMasked", true) };
    EXPECT_EQ(context().count(masked), 1u);
    layer->setValue("isMasked", false);
    EXPECT_EQ(context().count(masked), 0u);
    EXPECT_EQ(context().count({ "Layer", Predicate::equals("isMasked", false) }), 1u);
}

TEST_F(FetchTest, RelationshipPredicatesHoldForSavedAndUnsavedState)
{
    auto composition = context().insert("Composition");
    auto attached = context().insert("Layer");
    auto loose = context().insert("Layer");
    auto used = context().insert("ImageElement");
    auto unused = context().insert("ImageElement");
    attached->setToOne("composition", composition);
    attached->setToOne("element", used);
    const FetchRequest withoutComposition { "Layer", Predicate::isNil("composition") };
    const FetchRequest withoutLayers { "Element", Predicate::isEmpty("referringLayers") };
    const FetchRequest withoutDocument { "Composition", Predicate::isNil("document") };
    EXPECT_EQ(context().fetch(withoutComposition), Objects { loose });
    EXPECT_EQ(context().fetch(withoutLayers), (Objects { composition, unused }));
    context().save();
    EXPECT_EQ(context().fetch(withoutComposition), Objects { loose });
    EXPECT_EQ(context().fetch(withoutLayers), (Objects { composition, unused }));
    EXPECT_EQ(context().fetch(withoutDocument), Objects { composition });

    // Unsaved moves change the answer before the save.
    loose->setToOne("element", unused);
    attached->setToOne("composition", nullptr);
    auto document = context().insert("Document");
    document->setToOne("composition", composition);
    EXPECT_EQ(context().fetch(withoutComposition), (Objects { attached, loose }));
    EXPECT_EQ(context().fetch(withoutLayers), Objects { composition });
    EXPECT_TRUE(context().fetch(withoutDocument).empty());

    const FetchRequest both { "Layer",
        Predicate::allOf(
            { Predicate::isNil("composition"), Predicate::equalsIgnoringCase("uuid", *loose->string("uuid")) }) };
    EXPECT_EQ(context().fetch(both), Objects { loose });
    context().save();
    EXPECT_EQ(context().fetch(both), Objects { loose });
    EXPECT_TRUE(context().fetch(withoutDocument).empty());
}

TEST_F(FetchTest, RequestsTheEntityCannotAnswerAreRefused)
{
    const FetchRequest refused[] = {
        { "Layer", Predicate::equals("nothing", 1) },
        { "Layer", Predicate::isEmpty("composition") },
        { "Layer", Predicate::isNil("uuidz") },
        { "Composition", Predicate::isNil("layers") },
        { "Layer", Predicate::equalsIgnoringCase("layerIndex", "1") },
        { "Sample", {}, { { "point", true } } },
        { "Sample", {}, { { "nothing", true } } },
    };
    for (const auto& request : refused) {
        expectError(ObjectStoreError::invalidFetchRequest, [&] { (void)context().fetch(request); });
    }
    expectError(ObjectStoreError::unknownEntity, [&] { (void)context().fetch({ "Nothing" }); });
}

} // namespace
} // namespace objectstore_test
