#include "TestSchema.hpp"

namespace objectstore_test {
namespace {

using Objects = std::vector<std::shared_ptr<ManagedObject>>;

std::vector<QString> uuidsOf(const Objects& objects)
{
    std::vector<QString> uuids;
    for (const auto& object : objects) {
        uuids.push_back(*object->string("uuid"));
    }
    return uuids;
}

class RelationshipsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store_ = open();
    }
    Context& context() { return store_->context(); }
    Objects layers(std::size_t count)
    {
        Objects made;
        for (std::size_t i = 0; i < count; ++i) {
            made.push_back(context().insert("Layer"));
        }
        return made;
    }
    void reopen()
    {
        store_.reset();
        store_ = open();
    }
    // The composition's layers by their uuids, read from a freshly opened store.
    std::vector<QString> storedOrder(const QString& compositionUuid)
    {
        reopen();
        std::vector<QString> uuids;
        for (const auto& layer : byUuid(context(), "Composition", compositionUuid)->toMany("layers")) {
            uuids.push_back(*layer->string("uuid"));
        }
        return uuids;
    }

    std::unique_ptr<Store> store_;
};

TEST_F(RelationshipsTest, OrderedInsertMoveAndReorderKeepInversesAndPersist)
{
    auto composition = context().insert("Composition");
    auto made = layers(4);
    for (std::size_t i = 0; i < made.size(); ++i) {
        made[i]->setValue("uuid", QStringLiteral("L%1").arg(i));
    }
    composition->addToMany("layers", made[0]);
    composition->addToMany("layers", made[1]);
    composition->insertIntoToMany("layers", made[2], 0);
    made[3]->setToOne("composition", composition); // through the inverse: appended
    EXPECT_EQ(composition->toMany("layers"), (Objects { made[2], made[0], made[1], made[3] }));
    for (const auto& layer : made) {
        EXPECT_EQ(layer->toOne("composition"), composition);
    }
    const QString uuid = *composition->string("uuid");
    context().save();
    EXPECT_EQ(storedOrder(uuid), (std::vector<QString> { "L2", "L0", "L1", "L3" }));

    // Move within the set, then replace the order wholesale.
    composition = byUuid(context(), "Composition", uuid);
    made = composition->toMany("layers");
    composition->insertIntoToMany("layers", made[3], 1);
    EXPECT_EQ(uuidsOf(composition->toMany("layers")), (std::vector<QString> { "L2", "L3", "L0", "L1" }));
    context().save();
    EXPECT_EQ(storedOrder(uuid), (std::vector<QString> { "L2", "L3", "L0", "L1" }));

    composition = byUuid(context(), "Composition", uuid);
    made = composition->toMany("layers");
    composition->setToMany("layers", { made[3], made[2], made[1], made[0], made[3] });
    EXPECT_EQ(uuidsOf(composition->toMany("layers")), (std::vector<QString> { "L1", "L0", "L3", "L2" }));
    context().save();
    EXPECT_EQ(storedOrder(uuid), (std::vector<QString> { "L1", "L0", "L3", "L2" }));
}

TEST_F(RelationshipsTest, SettingTheToOneMovesTheObjectBetweenOwners)
{
    auto first = context().insert("Composition");
    auto second = context().insert("Composition");
    auto made = layers(3);
    first->setToMany("layers", { made[0], made[1] });
    second->setToMany("layers", { made[2] });
    context().save();

    made[0]->setToOne("composition", second);
    EXPECT_EQ(first->toMany("layers"), Objects { made[1] });
    EXPECT_EQ(second->toMany("layers"), (Objects { made[2], made[0] }));

    made[1]->setToOne("composition", nullptr);
    EXPECT_TRUE(first->toMany("layers").empty());

    // Adding to a to-many takes the member from its owner too.
    first->addToMany("layers", made[2]);
    EXPECT_EQ(second->toMany("layers"), Objects { made[0] });
    EXPECT_EQ(made[2]->toOne("composition"), first);

    const QString firstUuid = *first->string("uuid");
    const QString secondUuid = *second->string("uuid");
    const auto layerUuids = uuidsOf(made);
    context().save();
    reopen();
    EXPECT_EQ(uuidsOf(byUuid(context(), "Composition", firstUuid)->toMany("layers")), std::vector { layerUuids[2] });
    EXPECT_EQ(
        byUuid(context(), "Layer", layerUuids[0])->toOne("composition"), byUuid(context(), "Composition", secondUuid));
    EXPECT_EQ(byUuid(context(), "Layer", layerUuids[1])->toOne("composition"), nullptr);
}

TEST_F(RelationshipsTest, UnorderedToManyFollowsItsToOneInverse)
{
    auto image = context().insert("ImageElement");
    auto text = context().insert("TextElement");
    auto made = layers(2);
    made[0]->setToOne("element", image);
    made[1]->setToOne("element", image);
    EXPECT_EQ(image->toMany("referringLayers").size(), 2u);
    made[0]->setToOne("element", text);
    EXPECT_EQ(image->toMany("referringLayers"), Objects { made[1] });
    EXPECT_EQ(text->toMany("referringLayers"), Objects { made[0] });
    image->removeFromToMany("referringLayers", made[1]);
    EXPECT_EQ(made[1]->toOne("element"), nullptr);
}

TEST_F(RelationshipsTest, OneToOneTakesTheObjectFromItsPreviousPartner)
{
    auto document = context().insert("Document");
    auto first = context().insert("Composition");
    auto second = context().insert("Composition");
    document->setToOne("composition", first);
    EXPECT_EQ(first->toOne("document"), document);
    context().save();

    // From the side without the key: the second composition takes the document from the first.
    second->setToOne("document", document);
    EXPECT_EQ(document->toOne("composition"), second);
    EXPECT_EQ(first->toOne("document"), nullptr);

    // From the keyed side: a second document takes the composition from the first one.
    auto other = context().insert("Document");
    other->setToOne("composition", second);
    EXPECT_EQ(second->toOne("document"), other);
    EXPECT_EQ(document->toOne("composition"), nullptr);

    const QString secondUuid = *second->string("uuid");
    context().save();
    reopen();
    const auto stored = byUuid(context(), "Composition", secondUuid);
    ASSERT_NE(stored->toOne("document"), nullptr);
    EXPECT_EQ(stored->toOne("document")->toOne("composition"), stored);
    EXPECT_EQ(context().count({ "Document", Predicate::isNil("composition") }), 1u);
}

TEST_F(RelationshipsTest, DeletingAProjectRemovesItsRecordsAndNothingElse)
{
    auto document = context().insert("Document");
    auto composition = context().insert("Composition");
    auto shared = context().insert("ImageElement");
    auto made = layers(2);
    auto filter = context().insert("Filter");
    document->setToOne("composition", composition);
    composition->setToMany("layers", made);
    made[0]->setToOne("filter", filter);
    made[0]->setToOne("element", shared);
    auto otherLayer = context().insert("Layer");
    otherLayer->setToOne("element", shared);
    context().save();

    context().deleteObject(document);
    for (const auto& object : { composition, made[0], made[1], filter }) {
        EXPECT_TRUE(object->isDeleted());
    }
    EXPECT_FALSE(shared->isDeleted());
    EXPECT_EQ(shared->toMany("referringLayers"), Objects { otherLayer }); // nullified, not cascaded
    context().save();

    reopen();
    EXPECT_EQ(context().count({ "Document" }), 0u);
    EXPECT_EQ(context().count({ "Composition" }), 0u);
    EXPECT_EQ(context().count({ "Filter" }), 0u);
    EXPECT_EQ(context().count({ "Layer" }), 1u);
    ASSERT_EQ(context().count({ "ImageElement" }), 1u);
    EXPECT_EQ(context().fetch({ "ImageElement" }).front()->toMany("referringLayers").size(), 1u);
}

TEST_F(RelationshipsTest, DeletingAMemberNullifiesItsOwnerSide)
{
    auto composition = context().insert("Composition");
    auto made = layers(3);
    composition->setToMany("layers", made);
    context().save();
    context().deleteObject(made[1]);
    EXPECT_EQ(composition->toMany("layers"), (Objects { made[0], made[2] }));
    EXPECT_FALSE(composition->isDeleted());
    const QString uuid = *composition->string("uuid");
    context().save();
    // Read before storedOrder reopens the store, which leaves these objects without a context.
    const std::vector<QString> expected = uuidsOf({ made[0], made[2] });
    EXPECT_EQ(storedOrder(uuid), expected);
}

TEST_F(RelationshipsTest, RefusesTargetsOfOtherKindsDeletedTargetsAndOtherContexts)
{
    auto layer = context().insert("Layer");
    auto filter = context().insert("Filter");
    auto document = context().insert("Document");
    expectError(ObjectStoreError::valueTypeMismatch, [&] { layer->setToOne("composition", filter); });
    context().deleteObject(document);
    auto composition = context().insert("Composition");
    expectError(ObjectStoreError::objectDeleted, [&] { composition->setToOne("document", document); });
    const auto other = open(QUuid::createUuid().toString(QUuid::WithoutBraces));
    auto foreign = other->context().insert("Filter");
    expectError(ObjectStoreError::objectNotInContext, [&] { layer->setToOne("filter", foreign); });
    expectError(ObjectStoreError::objectNotInContext, [&] { other->context().deleteObject(layer); });
    expectError(ObjectStoreError::unknownProperty, [&] { layer->setToOne("nothing", filter); });
}

} // namespace
} // namespace objectstore_test
