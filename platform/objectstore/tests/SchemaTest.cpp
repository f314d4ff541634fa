#include "TestSchema.hpp"

#include <functional>

namespace objectstore_test {
namespace {

struct InvalidSchemaCase {
    const char* name;
    std::function<std::vector<EntityDescription>()> descriptions;
};

std::vector<EntityDescription> pair(EntityDescription a, EntityDescription b)
{
    return { std::move(a), std::move(b) };
}

const InvalidSchemaCase invalidSchemas[] = {
    { "entity name with a quote", [] { return std::vector { EntityDescription("Bad\"Name") }; } },
    { "entity name starting with a digit", [] { return std::vector { EntityDescription("1Entity") }; } },
    { "attribute name with a space",
        [] { return std::vector { EntityDescription("A").attribute("a b", AttributeType::string) }; } },
    { "entity described twice", [] { return pair(EntityDescription("A"), EntityDescription("A")); } },
    { "entity names differing in case only",
        [] { return pair(EntityDescription("Layer"), EntityDescription("layer")); } },
    { "property names differing in case only",
        [] {
            return std::vector {
                EntityDescription("A").attribute("uuid", AttributeType::string).attribute("UUID", AttributeType::string)
            };
        } },
    { "unknown parent", [] { return std::vector { EntityDescription("A", "Missing") }; } },
    { "inheritance cycle", [] { return pair(EntityDescription("A", "B"), EntityDescription("B", "A")); } },
    { "property declared again in a sub-entity",
        [] {
            return pair(EntityDescription("A").attribute("x", AttributeType::string),
                EntityDescription("B", "A").attribute("x", AttributeType::integer32));
        } },
    { "transformable without transformer",
        [] { return std::vector { EntityDescription("A").attribute("x", AttributeType::transformable) }; } },
    { "unknown destination", [] { return std::vector { EntityDescription("A").toOne("b", "B", "a") }; } },
    { "missing inverse", [] { return pair(EntityDescription("A").toOne("b", "B", "a"), EntityDescription("B")); } },
    { "inverse naming a third relationship",
        [] {
            return pair(EntityDescription("A").toOne("b", "B", "a").toOne("c", "B", "a2"),
                EntityDescription("B").toOne("a", "A", "c").toOne("a2", "A", "c"));
        } },
    { "many-to-many",
        [] {
            return pair(EntityDescription("A").toMany("bs", "B", "as"), EntityDescription("B").toMany("as", "A", "bs"));
        } },
};

class InvalidSchemaTest : public ::testing::TestWithParam<InvalidSchemaCase> { };

TEST_P(InvalidSchemaTest, IsRefused)
{
    expectError(ObjectStoreError::schemaInvalid, [] { (void)Schema::build(GetParam().descriptions()); });
}

INSTANTIATE_TEST_SUITE_P(Schemas, InvalidSchemaTest, ::testing::ValuesIn(invalidSchemas), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

TEST(SchemaTest, SubEntitiesInheritPropertiesAtTheSameSlots)
{
    const auto schema = testSchema();
    const Entity& element = schema->entityNamed("Element");
    const Entity& image = schema->entityNamed("ImageElement");
    EXPECT_EQ(image.parent, &element);
    EXPECT_EQ(image.root, &element);
    EXPECT_TRUE(image.isKindOf(element));
    EXPECT_FALSE(element.isKindOf(image));
    EXPECT_EQ(image.attribute("uuid")->slot, element.attribute("uuid")->slot);
    EXPECT_EQ(image.relationship("referringLayers")->slot, element.relationship("referringLayers")->slot);
    EXPECT_EQ(element.subtree.size(), 4u);
    EXPECT_EQ(element.subtree.front(), &element);
}

TEST(SchemaTest, ForeignKeysSitOnTheToOneSideAndOnOneSideOfOneToOnePairs)
{
    const auto schema = testSchema();
    const Relationship& layers = *schema->entityNamed("Composition").relationship("layers");
    EXPECT_FALSE(layers.holdsForeignKey);
    EXPECT_TRUE(layers.inverse->holdsForeignKey);
    EXPECT_EQ(layers.inverse->name, "composition");
    EXPECT_FALSE(layers.inverse->orderColumn.empty());
    const Relationship& document = *schema->entityNamed("Composition").relationship("document");
    EXPECT_NE(document.holdsForeignKey, document.inverse->holdsForeignKey);
    EXPECT_EQ(document.foreignKeyColumn, document.inverse->foreignKeyColumn);
}

TEST(SchemaTest, SiblingsShareColumnsWhoseNamesDifferInCaseOnly)
{
    QTemporaryDir folder;
    const auto schema = Schema::build(
        { EntityDescription("Base"), EntityDescription("First", "Base").attribute("name", AttributeType::string),
            EntityDescription("Second", "Base").attribute("Name", AttributeType::integer32) });
    const auto store = Store::open(folder.path(), "plumo3", schema, std::make_shared<ValueTransformerRegistry>());
    auto first = store->context().insert("First");
    auto second = store->context().insert("Second");
    first->setValue("name", "text");
    second->setValue("Name", 7);
    store->context().save();
    store->context().rollback();
    EXPECT_EQ(first->string("name"), "text");
    EXPECT_EQ(second->integer("Name"), 7);
}

TEST(SchemaTest, UnknownEntityIsReported)
{
    expectError(ObjectStoreError::unknownEntity, [] { (void)testSchema()->entityNamed("Nothing"); });
}

} // namespace
} // namespace objectstore_test
