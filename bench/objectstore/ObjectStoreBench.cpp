// Saving and finding layer-like records: 10,000 layers inserted into one composition's ordered
// relationship and saved in one transaction; then each found again by its uuid, as the store code does
// (case-insensitive match).
#include <platform/objectstore/Store.hpp>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <vector>

namespace {

using namespace platform::objectstore;

constexpr int layerCount = 10'000;

// The store is used on the main thread: the benchmark thread holds the application object.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "objectstore_bench";
    static char* argv[] = { name, nullptr };
    static std::unique_ptr<QCoreApplication> application
        = QCoreApplication::instance() != nullptr ? nullptr : std::make_unique<QCoreApplication>(argc, argv);
}

std::shared_ptr<const Schema> layerSchema()
{
    static const auto schema = Schema::build({
        EntityDescription("Composition")
            .orderedToMany("composedElements", "ComposedElement", "referringComposition", DeleteRule::cascade),
        EntityDescription("ComposedElement")
            .indexedAttribute("uuid", AttributeType::string)
            .attribute("audioLevel", AttributeType::float32)
            .attribute("isMasked", AttributeType::boolean)
            .attribute("isPersonSegmented", AttributeType::boolean)
            .attribute("layerIndex", AttributeType::integer32)
            .attribute("startTick", AttributeType::integer32)
            .attribute("trimTick", AttributeType::integer32)
            .attribute("modelData", AttributeType::binary)
            .attribute("modelVersion", AttributeType::integer32)
            .toOne("referringComposition", "Composition", "composedElements"),
    });
    return schema;
}

std::unique_ptr<Store> openStore(const QTemporaryDir& folder)
{
    return Store::open(
        folder.path(), QStringLiteral("plumo3"), layerSchema(), std::make_shared<ValueTransformerRegistry>());
}

std::vector<QString> insertLayers(Context& context)
{
    std::vector<QString> uuids;
    uuids.reserve(layerCount);
    auto composition = context.insert("Composition");
    const QByteArray model(256, '\x5a');
    for (int i = 0; i < layerCount; ++i) {
        auto layer = context.insert("ComposedElement");
        uuids.push_back(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        layer->setValue("uuid", uuids.back());
        layer->setValue("audioLevel", 1.0);
        layer->setValue("isMasked", false);
        layer->setValue("isPersonSegmented", false);
        layer->setValue("layerIndex", i);
        layer->setValue("startTick", 0);
        layer->setValue("trimTick", 600);
        layer->setValue("modelData", model);
        layer->setValue("modelVersion", 1);
        layer->setToOne("referringComposition", composition);
    }
    return uuids;
}

void insertAndSaveLayers(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto store = openStore(folder);
        state.ResumeTiming();

        insertLayers(store->context());
        store->context().save();

        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * layerCount);
}
BENCHMARK(insertAndSaveLayers)->Unit(benchmark::kMillisecond);

void fetchLayersByUuid(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir folder;
    auto store = openStore(folder);
    const auto uuids = insertLayers(store->context());
    store->context().save();
    std::vector<QString> lowerCase;
    for (const auto& uuid : uuids) {
        lowerCase.push_back(uuid.toLower());
    }
    for (auto _ : state) {
        for (const auto& uuid : lowerCase) {
            auto found = store->context().fetch({ "ComposedElement", Predicate::equalsIgnoringCase("uuid", uuid) });
            if (found.size() != 1) {
                state.SkipWithError("a layer was not found by its uuid");
                return;
            }
            benchmark::DoNotOptimize(found);
        }
    }
    state.SetItemsProcessed(state.iterations() * layerCount);
}
BENCHMARK(fetchLayersByUuid)->Unit(benchmark::kMillisecond);

} // namespace
