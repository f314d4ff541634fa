#include "ProjectValues.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/CompositionRecords.hpp>

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Model/ComposedElement.hpp>

#include <functional>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
namespace objectstore = platform::objectstore;

// Two stored projects of three image layers each, opened as values.
class Projects : public StoreSandbox {
public:
    void saveProject(const model::CompositionDocument& document);

protected:
    Projects()
    {
        for (auto* project : { &a, &b }) {
            model::CompositionDocument document = documentOf(compositionOf({ imageLayer(0), imageLayer(1), imageLayer(2) }));
            store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
            ids.push_back(std::make_shared<model::PersistentStoreId>(*document.persistentStoreId()));
            *project = store().compositionDocument(*ids.back(), nullptr);
        }
    }

    // The stored layer uuids of a project, in stored order.
    std::vector<QUuid> storedLayers(std::size_t project)
    {
        std::vector<QUuid> uuids;
        const auto record = store().managedObject(*ids[project]);
        for (const auto& layer : record->toOne("composition")->toMany("composedElements")) {
            uuids.push_back(QUuid::fromString(*layer->string("uuid")));
        }
        return uuids;
    }

    std::size_t layerRecordCount() { return context().count(ManagedComposedElement::fetchRequest()); }

    static std::vector<QUuid> idsOf(const model::Composition& composition)
    {
        std::vector<QUuid> uuids;
        for (const auto& layer : composition.composedElements) {
            uuids.push_back(layer.id);
        }
        return uuids;
    }

    static const objectstore::ObjectId* objectIdOf(const model::ComposedElement& layer)
    {
        return layer.persistentStoreId()->objectIdentifier<objectstore::ObjectId>();
    }

    std::optional<model::CompositionDocument> a;
    std::optional<model::CompositionDocument> b;
    std::vector<std::shared_ptr<model::PersistentStoreId>> ids;
};

struct ReconciliationCase {
    const char* name;
    // Edits the opened projects and saves them through the store.
    std::function<void(Projects&, model::CompositionDocument& a, model::CompositionDocument& b)> edit;
    // The layers each project must hold afterwards, from the layers they held before.
    std::function<std::vector<QUuid>(const std::vector<QUuid>& a, const std::vector<QUuid>& b)> expectedA;
    std::function<std::vector<QUuid>(const std::vector<QUuid>& a, const std::vector<QUuid>& b)> expectedB;
    // Layer records made by the edit.
    std::size_t newLayerRecords;
};

void PrintTo(const ReconciliationCase& scenario, std::ostream* stream)
{
    *stream << scenario.name;
}

class Reconciliation : public Projects, public ::testing::WithParamInterface<ReconciliationCase> { };

model::Composition withLayers(const model::Composition& composition, std::vector<model::ComposedElement> layers)
{
    model::Composition edited = composition;
    edited.composedElements = std::move(layers);
    return edited;
}

const std::vector<ReconciliationCase> reconciliationCases {
    { "ReorderOnly",
        [](Projects&, model::CompositionDocument& a, model::CompositionDocument&) {
            auto& layers = a.composition.composedElements;
            a.composition = withLayers(a.composition, { layers[2], layers[0], layers[1] });
        },
        [](const auto& a, const auto&) { return std::vector<QUuid> { a[2], a[0], a[1] }; },
        [](const auto&, const auto& b) { return b; }, 0 },
    { "DetachAll",
        [](Projects&, model::CompositionDocument& a, model::CompositionDocument&) {
            a.composition = withLayers(a.composition, {});
        },
        [](const auto&, const auto&) { return std::vector<QUuid> {}; },
        [](const auto&, const auto& b) { return b; }, 0 },
    { "MoveBetweenCompositions",
        [](Projects& projects, model::CompositionDocument& a, model::CompositionDocument& b) {
            const model::ComposedElement moved = b.composition.composedElements[0];
            b.composition = withLayers(b.composition, { b.composition.composedElements[1], b.composition.composedElements[2] });
            projects.saveProject(b);
            a.composition = withLayers(a.composition,
                { a.composition.composedElements[0], a.composition.composedElements[1], a.composition.composedElements[2],
                    moved });
        },
        [](const auto& a, const auto& b) { return std::vector<QUuid> { a[0], a[1], a[2], b[0] }; },
        [](const auto&, const auto& b) { return std::vector<QUuid> { b[1], b[2] }; }, 0 },
    { "LayerCarryingAForeignStoreId",
        [](Projects&, model::CompositionDocument& a, model::CompositionDocument& b) {
            a.composition = withLayers(a.composition,
                { a.composition.composedElements[0], a.composition.composedElements[1], a.composition.composedElements[2],
                    b.composition.composedElements[1] });
        },
        [](const auto& a, const auto& b) { return std::vector<QUuid> { a[0], a[1], a[2], b[1] }; },
        [](const auto&, const auto& b) { return b; }, 1 },
    { "DuplicateUuidAcrossProjects",
        [](Projects&, model::CompositionDocument& a, model::CompositionDocument& b) {
            const model::ComposedElement twin
                = layerOf(a.composition.composedElements[0].element, 3, nullptr, b.composition.composedElements[0].id);
            a.composition = withLayers(a.composition,
                { a.composition.composedElements[0], a.composition.composedElements[1], a.composition.composedElements[2],
                    twin });
        },
        [](const auto& a, const auto& b) { return std::vector<QUuid> { a[0], a[1], a[2], b[0] }; },
        [](const auto&, const auto& b) { return b; }, 1 },
};

} // namespace

// Saving through the facade, as the editor does.
void Projects::saveProject(const model::CompositionDocument& document)
{
    store().updateCompositionDocument(document);
}

namespace {

TEST_P(Reconciliation, EachProjectKeepsItsOwnLayers)
{
    const ReconciliationCase& scenario = GetParam();
    const std::vector<QUuid> before[2] = { storedLayers(0), storedLayers(1) };
    const std::size_t recordsBefore = layerRecordCount();
    scenario.edit(*this, *a, *b);
    saveProject(*a);
    reopen();
    EXPECT_EQ(storedLayers(0), scenario.expectedA(before[0], before[1]));
    EXPECT_EQ(storedLayers(1), scenario.expectedB(before[0], before[1]));
    EXPECT_EQ(layerRecordCount(), recordsBefore + scenario.newLayerRecords);
    // Both projects still open, with every layer id bound to a record.
    for (const auto& id : ids) {
        const model::CompositionDocument read = store().compositionDocument(*id, nullptr);
        for (const auto& layer : read.composition.composedElements) {
            EXPECT_NE(objectIdOf(layer), nullptr);
        }
    }
    for (const auto& layer : a->composition.composedElements) {
        ASSERT_NE(objectIdOf(layer), nullptr);
        EXPECT_FALSE(objectIdOf(layer)->isTemporary());
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, Reconciliation, ::testing::ValuesIn(reconciliationCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Projects, ALayerCarryingAForeignStoreIdGetsARecordOfItsOwn)
{
    const model::ComposedElement foreign = b->composition.composedElements[1];
    const objectstore::ObjectId foreignRecord = *objectIdOf(foreign);
    model::CompositionDocument edited = *a;
    edited.composition.composedElements.push_back(foreign);
    saveProject(edited);
    // The value now names A's new record; B's record still belongs to B.
    EXPECT_NE(*objectIdOf(edited.composition.composedElements.back()), foreignRecord);
    const auto bRecord = store().managedObject(*ids[1]);
    EXPECT_EQ(context().object(foreignRecord)->toOne("referringComposition"), bRecord->toOne("composition"));
}

TEST_F(Projects, TwoLayersWithOneUuidInOneProjectAreRefusedWithoutAChange)
{
    const std::vector<QUuid> before = storedLayers(0);
    model::CompositionDocument edited = *a;
    model::ComposedElement twin = edited.composition.composedElements[0];
    twin.layerIndex = 3;
    edited.composition = withLayers(edited.composition,
        { edited.composition.composedElements[0], edited.composition.composedElements[1],
            edited.composition.composedElements[2], twin });
    edited.title = QStringLiteral("Changed");
    EXPECT_EQ(modelErrorOf([&] { saveProject(edited); }), ManagedModelError::composedElementCountsNotEqual);
    EXPECT_FALSE(context().hasChanges());
    reopen();
    EXPECT_EQ(storedLayers(0), before);
    EXPECT_EQ(store().compositionDocument(*ids[0], nullptr).title, a->title);
}

TEST_F(Projects, AProjectInsertedWithAStoredCompositionUuidGetsItsOwnComposition)
{
    model::CompositionDocument copy = documentOf(a->composition);
    store().insertCompositionDocument(copy, inputsFor(copy.composition), store().mainStoreIdentifier());
    reopen();
    const model::CompositionDocument original = store().compositionDocument(*ids[0], nullptr);
    const model::CompositionDocument duplicate = store().compositionDocument(*copy.persistentStoreId(), nullptr);
    EXPECT_EQ(idsOf(original.composition), idsOf(a->composition));
    EXPECT_EQ(idsOf(duplicate.composition), idsOf(a->composition));
    EXPECT_NE(*original.composition.persistentStoreId(), *duplicate.composition.persistentStoreId());
}

using CompositionInsert = StoreSandbox;

TEST_F(CompositionInsert, AnUnsavedCompositionIsReusedByUuidWithinOneContext)
{
    const model::Composition composition = compositionOf({ imageLayer(0) });
    const RecordCreationInputs inputs = inputsFor(composition);
    auto& context = this->context();
    const auto first = insertComposition(composition, inputs, context, CompositionReuse::unlessProjectComposition);
    const auto second = insertComposition(composition, inputs, context, CompositionReuse::unlessProjectComposition);
    EXPECT_EQ(first, second);
    EXPECT_EQ(context.count(ManagedComposedElement::fetchRequest()), 1U);
    // A new project never takes a composition that a layer already shows.
    auto layer = std::dynamic_pointer_cast<ManagedComposedElement>(context.insert(ManagedComposedElement::entityName));
    layer->setToOne("element", first);
    EXPECT_NE(insertComposition(composition, inputs, context, CompositionReuse::onlyUnowned), first);
}

} // namespace
} // namespace persistent_store_test
