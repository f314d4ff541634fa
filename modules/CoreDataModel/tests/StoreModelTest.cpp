#include "StoreTestSupport.hpp"

#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <CoreDataModel/ManagedDrawing.hpp>
#include <CoreDataModel/ManagedElementDocument.hpp>
#include <CoreDataModel/StoreSchema.hpp>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <set>

namespace core_data_model_test {
namespace {

using namespace core_data_model;
using platform::objectstore::Context;
using platform::objectstore::DeleteRule;
using platform::objectstore::ManagedObject;
using platform::objectstore::RelationshipKind;

struct EntityCase {
    const char* entity;
    const char* parent;
    std::function<bool(const ManagedObject&)> isOfClass;
};

template <typename T> std::function<bool(const ManagedObject&)> classIs()
{
    return [](const ManagedObject& object) { return typeid(object) == typeid(T); };
}

const std::vector<EntityCase>& entityCases()
{
    static const std::vector<EntityCase> cases {
        { "ComposableElement", "", classIs<ManagedComposableElement>() },
        { "CameraElement", "ComposableElement", classIs<ManagedCameraElement>() },
        { "Composition", "ComposableElement", classIs<ManagedComposition>() },
        { "DrawingSequence", "ComposableElement", classIs<ManagedDrawingSequence>() },
        { "ImageElement", "ComposableElement", classIs<ManagedImageElement>() },
        { "PDFElement", "ComposableElement", classIs<ManagedPDFElement>() },
        { "TextElement", "ComposableElement", classIs<ManagedTextElement>() },
        { "VideoElement", "ComposableElement", classIs<ManagedVideoElement>() },
        { "ElementDocument", "", classIs<ManagedElementDocument>() },
        { "CompositionDocument", "ElementDocument", classIs<ManagedCompositionDocument>() },
        { "DrawingSequenceDocument", "ElementDocument", classIs<ManagedDrawingSequenceDocument>() },
        { "ComposedElement", "", classIs<ManagedComposedElement>() },
        { "ChromaFilter", "", classIs<ManagedChromaFilter>() },
        { "ToolDocument", "", classIs<ManagedToolDocument>() },
        { "CropDocument", "", classIs<ManagedCropDocument>() },
        { "MaskDocument", "", classIs<ManagedMaskDocument>() },
        { "Drawing", "", classIs<ManagedDrawing>() },
        { "GraphicsData", "", classIs<ManagedGraphicsData>() },
        { "RenderingData", "", classIs<ManagedRenderingData>() },
        { "GalleryDocument", "", classIs<ManagedGalleryDocument>() },
    };
    return cases;
}

TEST_F(ModelStoreTest, EveryEntityIsMadeAsItsClassAlsoWhenReadBackAndParentsFetchTheirKinds)
{
    EXPECT_EQ(storeSchema()->entities().size(), entityCases().size());
    {
        auto model = open();
        for (const EntityCase& c : entityCases()) {
            const auto* entity = storeSchema()->entity(c.entity);
            ASSERT_NE(entity, nullptr) << c.entity;
            EXPECT_EQ(entity->parent != nullptr ? entity->parent->name : std::string(), c.parent) << c.entity;
            EXPECT_TRUE(c.isOfClass(*model->viewContext().insert(c.entity))) << c.entity;
        }
        model->viewContext().save();
    }
    auto model = open();
    Context& context = model->viewContext();
    for (const EntityCase& c : entityCases()) {
        const auto objects = context.fetch({ c.entity, std::nullopt, {}, std::nullopt });
        ASSERT_FALSE(objects.empty()) << c.entity;
        EXPECT_TRUE(std::ranges::any_of(objects, [&](const auto& object) { return c.isOfClass(*object); })) << c.entity;
    }
    // The parent itself, and each of its sub-entities once.
    EXPECT_EQ(context.count(ManagedComposableElement::fetchRequest()), 8u);
    EXPECT_EQ(context.count(ManagedElementDocument::fetchRequest()), 3u);
    EXPECT_EQ(ManagedDrawing::fetchRequest().entityName, "Drawing");
    EXPECT_EQ(ManagedPDFElement::fetchRequest().entityName, "PDFElement");
}

TEST_F(ModelStoreTest, InsertionGivesElementsLayersAndDrawingsFreshUpperCaseUuidsAndGalleryEntriesAUuidValue)
{
    auto model = open();
    Context& context = model->viewContext();
    const QRegularExpression upperCaseUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    std::set<QString> seen;
    for (const char* entity : { "CameraElement", "Composition", "DrawingSequence", "ImageElement", "PDFElement",
             "TextElement", "VideoElement", "ComposedElement", "Drawing", "Drawing" }) {
        const auto uuid = context.insert(entity)->string("uuid");
        ASSERT_TRUE(uuid.has_value()) << entity;
        EXPECT_TRUE(upperCaseUuid.match(*uuid).hasMatch()) << entity << ": " << uuid->toStdString();
        EXPECT_TRUE(seen.insert(*uuid).second) << "repeated uuid";
    }
    const auto gallery = context.insert("GalleryDocument");
    ASSERT_TRUE(gallery->uuid("uuid").has_value());
    EXPECT_FALSE(gallery->uuid("uuid")->isNull());
    EXPECT_NE(context.insert("GalleryDocument")->uuid("uuid"), gallery->uuid("uuid"));

    // No other entity carries an identifier.
    for (const char* entity : { "ChromaFilter", "ToolDocument", "CropDocument", "MaskDocument", "GraphicsData",
             "RenderingData", "CompositionDocument", "DrawingSequenceDocument" }) {
        EXPECT_EQ(storeSchema()->entityNamed(entity).attribute("uuid"), nullptr) << entity;
    }
}

struct RelationshipCase {
    const char* entity;
    const char* name;
    RelationshipKind kind;
    const char* destination;
    const char* inverse;
    DeleteRule deleteRule;
};

// Every relationship with its target and inverse, and the delete rule chosen for it: nothing cascades into an
// element (layers of several projects may show one), the rest cascades from owner to owned part.
TEST(StoreSchema, RelationshipsHaveTheirTargetsInversesAndDeleteRules)
{
    using enum RelationshipKind;
    const RelationshipCase cases[] = {
        { "ComposableElement", "referringComposedElements", toMany, "ComposedElement", "element", DeleteRule::nullify },
        { "Composition", "composedElements", orderedToMany, "ComposedElement", "referringComposition",
            DeleteRule::cascade },
        { "Composition", "compositionDocument", toOne, "CompositionDocument", "composition", DeleteRule::nullify },
        { "DrawingSequence", "drawings", orderedToMany, "Drawing", "drawingSequence", DeleteRule::cascade },
        { "DrawingSequence", "drawingSequenceDocument", toOne, "DrawingSequenceDocument", "drawingSequence",
            DeleteRule::nullify },
        { "ComposedElement", "element", toOne, "ComposableElement", "referringComposedElements", DeleteRule::nullify },
        { "ComposedElement", "referringComposition", toOne, "Composition", "composedElements", DeleteRule::nullify },
        { "ComposedElement", "chromaFilter", toOne, "ChromaFilter", "composedElement", DeleteRule::cascade },
        { "ComposedElement", "toolDocument", toOne, "ToolDocument", "composedElement", DeleteRule::cascade },
        { "ChromaFilter", "composedElement", toOne, "ComposedElement", "chromaFilter", DeleteRule::nullify },
        { "ToolDocument", "composedElement", toOne, "ComposedElement", "toolDocument", DeleteRule::nullify },
        { "ToolDocument", "cropDocument", toOne, "CropDocument", "toolDocument", DeleteRule::cascade },
        { "ToolDocument", "maskDocument", toOne, "MaskDocument", "toolDocument", DeleteRule::cascade },
        { "CropDocument", "toolDocument", toOne, "ToolDocument", "cropDocument", DeleteRule::nullify },
        { "MaskDocument", "toolDocument", toOne, "ToolDocument", "maskDocument", DeleteRule::nullify },
        { "ElementDocument", "galleryDocument", toOne, "GalleryDocument", "elementDocument", DeleteRule::cascade },
        { "CompositionDocument", "composition", toOne, "Composition", "compositionDocument", DeleteRule::nullify },
        { "DrawingSequenceDocument", "drawingSequence", toOne, "DrawingSequence", "drawingSequenceDocument",
            DeleteRule::nullify },
        { "GalleryDocument", "elementDocument", toOne, "ElementDocument", "galleryDocument", DeleteRule::cascade },
        { "Drawing", "drawingSequence", toOne, "DrawingSequence", "drawings", DeleteRule::nullify },
        { "Drawing", "graphicsData", toOne, "GraphicsData", "drawing", DeleteRule::cascade },
        { "Drawing", "renderingData", toOne, "RenderingData", "drawing", DeleteRule::cascade },
        { "GraphicsData", "drawing", toOne, "Drawing", "graphicsData", DeleteRule::nullify },
        { "RenderingData", "drawing", toOne, "Drawing", "renderingData", DeleteRule::nullify },
    };
    std::size_t declared = 0;
    for (const auto& entity : storeSchema()->entities()) {
        declared += std::ranges::count_if(
            entity.relationships, [&](const auto& relationship) { return relationship.owner == &entity; });
    }
    EXPECT_EQ(declared, std::size(cases));
    for (const RelationshipCase& c : cases) {
        const auto* relationship = storeSchema()->entityNamed(c.entity).relationship(c.name);
        ASSERT_NE(relationship, nullptr) << c.entity << "." << c.name;
        EXPECT_EQ(relationship->kind, c.kind) << c.name;
        EXPECT_EQ(relationship->destination->name, c.destination) << c.name;
        EXPECT_EQ(relationship->inverse->name, c.inverse) << c.name;
        EXPECT_EQ(relationship->deleteRule, c.deleteRule) << c.entity << "." << c.name;
    }
}

TEST_F(ModelStoreTest, SettingOneSideOfARelationshipFillsTheOther)
{
    auto model = open();
    Context& context = model->viewContext();
    auto project = insert<ManagedCompositionDocument>(context);
    auto composition = insert<ManagedComposition>(context);
    project->setToOne("composition", composition);
    EXPECT_EQ(composition->toOne("compositionDocument"), project);
    EXPECT_EQ(composition->elementDocument(), project);

    auto entry = insert<ManagedGalleryDocument>(context);
    entry->setToOne("elementDocument", project);
    EXPECT_EQ(project->toOne("galleryDocument"), entry);

    auto sequenceDocument = insert<ManagedDrawingSequenceDocument>(context);
    auto sequence = insert<ManagedDrawingSequence>(context);
    sequenceDocument->setToOne("drawingSequence", sequence);
    EXPECT_EQ(sequence->elementDocument(), sequenceDocument);

    // A text element shown by a layer of the project still has no document of its own.
    auto text = insert<ManagedTextElement>(context);
    auto layer = insert<ManagedComposedElement>(context);
    layer->setToOne("element", text);
    composition->addToMany("composedElements", layer);
    EXPECT_EQ(layer->toOne("referringComposition"), composition);
    EXPECT_EQ(text->toMany("referringComposedElements"), (std::vector<std::shared_ptr<ManagedObject>> { layer }));
    EXPECT_EQ(text->elementDocument(), nullptr);
    EXPECT_EQ(insert<ManagedComposition>(context)->elementDocument(), nullptr);
}

// A project: gallery entry, document, composition with one layer (filter, tool settings with crop and mask)
// showing an image element that a layer of another composition shows too.
struct Project {
    std::shared_ptr<ManagedGalleryDocument> entry;
    std::shared_ptr<ManagedCompositionDocument> document;
    std::shared_ptr<ManagedComposition> composition;
    std::shared_ptr<ManagedComposedElement> layer;
    std::vector<std::shared_ptr<ManagedObject>> layerParts;
    std::shared_ptr<ManagedImageElement> image;
    std::shared_ptr<ManagedComposedElement> otherLayer;
};

Project makeProject(Context& context)
{
    Project p;
    p.entry = std::dynamic_pointer_cast<ManagedGalleryDocument>(context.insert("GalleryDocument"));
    p.document = std::dynamic_pointer_cast<ManagedCompositionDocument>(context.insert("CompositionDocument"));
    p.composition = std::dynamic_pointer_cast<ManagedComposition>(context.insert("Composition"));
    p.layer = std::dynamic_pointer_cast<ManagedComposedElement>(context.insert("ComposedElement"));
    p.image = std::dynamic_pointer_cast<ManagedImageElement>(context.insert("ImageElement"));
    p.otherLayer = std::dynamic_pointer_cast<ManagedComposedElement>(context.insert("ComposedElement"));
    p.entry->setToOne("elementDocument", p.document);
    p.document->setToOne("composition", p.composition);
    p.composition->addToMany("composedElements", p.layer);
    p.layer->setToOne("element", p.image);
    p.otherLayer->setToOne("element", p.image);
    auto filter = context.insert("ChromaFilter");
    auto tools = context.insert("ToolDocument");
    auto crop = context.insert("CropDocument");
    auto mask = context.insert("MaskDocument");
    p.layer->setToOne("chromaFilter", filter);
    p.layer->setToOne("toolDocument", tools);
    tools->setToOne("cropDocument", crop);
    tools->setToOne("maskDocument", mask);
    p.layerParts = { filter, tools, crop, mask };
    context.save();
    return p;
}

TEST_F(ModelStoreTest, DeletingAGalleryEntryTakesItsDocumentAndLeavesSharedElementsForTheCleanUp)
{
    auto model = open();
    Context& context = model->viewContext();
    const Project p = makeProject(context);
    context.deleteObject(p.entry);
    EXPECT_TRUE(p.document->isDeleted());
    // The composition is an element: it stays, unlinked, for the clean-up to judge.
    EXPECT_FALSE(p.composition->isDeleted());
    EXPECT_EQ(p.composition->elementDocument(), nullptr);
    context.save();
    EXPECT_EQ(context.count(ManagedElementDocument::fetchRequest()), 0u);
    EXPECT_EQ(context.count(ManagedComposition::fetchRequest()), 1u);
}

TEST_F(ModelStoreTest, DeletingACompositionTakesItsLayersWithTheirPartsButNotTheirElements)
{
    auto model = open();
    Context& context = model->viewContext();
    const Project p = makeProject(context);
    context.deleteObject(p.composition);
    EXPECT_TRUE(p.layer->isDeleted());
    for (const auto& part : p.layerParts) {
        EXPECT_TRUE(part->isDeleted()) << part->entityName();
    }
    EXPECT_FALSE(p.image->isDeleted());
    EXPECT_EQ(
        p.image->toMany("referringComposedElements"), (std::vector<std::shared_ptr<ManagedObject>> { p.otherLayer }));
    EXPECT_FALSE(p.document->isDeleted());
    EXPECT_EQ(p.document->toOne("composition"), nullptr);
    context.save();
    EXPECT_EQ(context.count(ManagedComposedElement::fetchRequest()), 1u);
    for (const char* entity : { "ChromaFilter", "ToolDocument", "CropDocument", "MaskDocument" }) {
        EXPECT_EQ(context.count({ entity }), 0u) << entity;
    }
}

TEST_F(ModelStoreTest, DeletingAnElementOrALayerOnlyUnlinks)
{
    auto model = open();
    Context& context = model->viewContext();
    const Project p = makeProject(context);
    context.deleteObject(p.image);
    EXPECT_EQ(p.layer->toOne("element"), nullptr);
    EXPECT_FALSE(p.layer->isDeleted());
    context.deleteObject(p.layer);
    EXPECT_TRUE(p.composition->toMany("composedElements").empty());
    EXPECT_FALSE(p.composition->isDeleted());
    context.save();
    EXPECT_EQ(context.count(ManagedComposition::fetchRequest()), 1u);
}

TEST_F(ModelStoreTest, DeletingADrawingSequenceTakesItsDrawingsAndTheirData)
{
    auto model = open();
    Context& context = model->viewContext();
    auto document = insert<ManagedDrawingSequenceDocument>(context);
    auto sequence = insert<ManagedDrawingSequence>(context);
    document->setToOne("drawingSequence", sequence);
    for (int i = 0; i < 2; ++i) {
        auto drawing = insert<ManagedDrawing>(context);
        drawing->setToOne("graphicsData", context.insert("GraphicsData"));
        drawing->setToOne("renderingData", context.insert("RenderingData"));
        sequence->addToMany("drawings", drawing);
    }
    context.save();
    context.deleteObject(sequence);
    context.save();
    for (const char* entity : { "Drawing", "GraphicsData", "RenderingData", "DrawingSequence" }) {
        EXPECT_EQ(context.count({ entity }), 0u) << entity;
    }
    EXPECT_EQ(context.count(ManagedDrawingSequenceDocument::fetchRequest()), 1u);
}

TEST_F(ModelStoreTest, IdIsTheUuidTextWhenItIsUuidText)
{
    auto model = open();
    auto element = insert<ManagedVideoElement>(model->viewContext());
    EXPECT_EQ(element->id(), QUuid::fromString(*element->string("uuid")));
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "0F8FAD5B-D9CB-469F-A165-70867728950E", true },
        { "0f8fad5b-d9cb-469f-a165-70867728950e", true },
        { "{0F8FAD5B-D9CB-469F-A165-70867728950E}", false },
        { "0F8FAD5BD9CB469FA16570867728950E", false },
        { "0F8FAD5B-D9CB-469F-A165-70867728950G", false },
        { "", false },
    };
    for (const auto& c : cases) {
        element->setValue("uuid", c.text);
        EXPECT_EQ(element->id().has_value(), c.valid) << c.text;
    }
    element->setValue("uuid", platform::objectstore::Value());
    EXPECT_EQ(element->id(), std::nullopt);
}

std::shared_ptr<ManagedDrawing> addDrawing(
    Context& context, const std::shared_ptr<ManagedDrawingSequence>& sequence, const QString& uuid)
{
    auto drawing = std::dynamic_pointer_cast<ManagedDrawing>(context.insert("Drawing"));
    drawing->setValue("uuid", uuid);
    sequence->addToMany("drawings", drawing);
    return drawing;
}

std::shared_ptr<ManagedComposedElement> addLayer(Context& context, const std::shared_ptr<ManagedComposition>& owner,
    const std::shared_ptr<ManagedComposableElement>& element)
{
    auto layer = std::dynamic_pointer_cast<ManagedComposedElement>(context.insert("ComposedElement"));
    layer->setToOne("element", element);
    owner->addToMany("composedElements", layer);
    return layer;
}

TEST_F(ModelStoreTest, DrawingsByUuidWalksNestedCompositionsAndKeepsTheFirstOfEachUuid)
{
    auto model = open();
    Context& context = model->viewContext();
    const QString a = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
    const QString b = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002");

    auto first = insert<ManagedDrawingSequence>(context);
    auto firstA = addDrawing(context, first, a);
    addDrawing(context, first, QStringLiteral("not a uuid"));
    auto second = insert<ManagedDrawingSequence>(context);
    addDrawing(context, second, a.toLower()); // the same uuid, reached later
    auto secondB = addDrawing(context, second, b);

    auto inner = insert<ManagedComposition>(context);
    addLayer(context, inner, second);
    auto outer = insert<ManagedComposition>(context);
    addLayer(context, outer, first);
    addLayer(context, outer, insert<ManagedImageElement>(context));
    addLayer(context, outer, inner);
    // A layer without element, and a composition that shows itself: both are walked past.
    addLayer(context, outer, nullptr);
    addLayer(context, inner, outer);

    const DrawingsByUUID drawings = outer->drawingsByUUID();
    ASSERT_EQ(drawings.size(), 2u);
    EXPECT_EQ(drawings.at(QUuid::fromString(a)), firstA);
    EXPECT_EQ(drawings.at(QUuid::fromString(b)), secondB);
    EXPECT_EQ(second->drawingsByUUID().size(), 2u);
    EXPECT_TRUE(insert<ManagedComposition>(context)->drawingsByUUID().empty());
    EXPECT_TRUE(insert<ManagedTextElement>(context)->drawingsByUUID().empty());
}

// The asset folder of a deleted element goes once the deletion is committed, and only then.
class AssetFolderTest : public ModelStoreTest {
protected:
    static QString assetFolder(const QString& name)
    {
        return TemporaryApplicationSupport::folder() + QStringLiteral("/Assets/") + name;
    }

    static void fill(const QString& folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
        QFile file(folder + QStringLiteral("/inner/media.mov"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
};

TEST_F(AssetFolderTest, SavingTheDeletionRemovesTheFolderWithItsContents)
{
    auto model = open();
    Context& context = model->viewContext();
    auto image = insert<ManagedImageElement>(context);
    auto video = insert<ManagedVideoElement>(context);
    context.save();
    const QString imageFolder = assetFolder(*image->string("uuid"));
    const QString videoFolder = assetFolder(*video->string("uuid"));
    fill(imageFolder);
    fill(videoFolder);

    // Changing an element and saving leaves its folder alone.
    video->setValue("duration", 2.5);
    context.save();
    EXPECT_TRUE(QDir(videoFolder).exists());

    context.deleteObject(image);
    EXPECT_TRUE(QDir(imageFolder).exists()) << "removed before the save";
    context.save();
    EXPECT_FALSE(QDir(imageFolder).exists());
    EXPECT_TRUE(QDir(videoFolder).exists());
}

TEST_F(AssetFolderTest, ARolledBackOrFailedSaveKeepsTheFolder)
{
    auto model = open();
    Context& context = model->viewContext();
    auto image = insert<ManagedImageElement>(context);
    context.save();
    const QString folder = assetFolder(*image->string("uuid"));
    fill(folder);

    context.deleteObject(image);
    context.rollback();
    EXPECT_TRUE(QDir(folder).exists());

    // A value its transformer refuses makes the whole save fail.
    auto broken = insert<ManagedComposition>(context);
    broken->setObject("canvasFrameValue", platform::archive::ArchiveObject::color(Qt::red));
    context.deleteObject(image);
    EXPECT_ANY_THROW(context.save());
    EXPECT_TRUE(QDir(folder).exists());

    broken->setCanvasFrame(QRectF(0, 0, 16, 9));
    context.save();
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(AssetFolderTest, AUuidThatIsNoBareNameRemovesNothing)
{
    auto model = open();
    Context& context = model->viewContext();
    auto image = insert<ManagedImageElement>(context);
    const QString outside = TemporaryApplicationSupport::folder() + QStringLiteral("/Keep");
    fill(outside);
    fill(assetFolder(QStringLiteral("Keep")));
    image->setValue("uuid", "../Keep");
    auto withoutUuid = insert<ManagedPDFElement>(context);
    withoutUuid->setValue("uuid", platform::objectstore::Value());
    context.save();
    context.deleteObject(image);
    context.deleteObject(withoutUuid);
    context.save();
    EXPECT_TRUE(QDir(outside).exists());
    EXPECT_TRUE(QDir(assetFolder(QStringLiteral("Keep"))).exists());
}

} // namespace
} // namespace core_data_model_test
