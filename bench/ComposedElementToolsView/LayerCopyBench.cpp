#include <ComposedElementToolsView/ComposedElementPasteboard.hpp>

#include "ProjectValues.hpp"
#include "Sandbox.hpp"

#include <DocumentTestFixtures/RecordingDispatch.hpp>

#include <platform/ui/Pasteboard.hpp>

#include <benchmark/benchmark.h>

#include <QFile>

namespace {

// One copy of an image layer whose asset file has the given size (a sparse file: nothing reads it).
void layerCopy(benchmark::State& state)
{
    corvale_test::Sandbox sandbox;
    platform::ui::MemoryPasteboard board;
    document_test_fixtures::RecordingDispatch dispatch;
    composed_element_tools_view::ComposedElementPasteboard pasteboard(
        composed_element_tools_view::LayerPasteboardServices { board, sandbox.store(), sandbox.directories(), dispatch,
            sandbox.path(QStringLiteral("tmp/ComposedElementPasteboard")), [] { return std::optional<std::int64_t>(); },
            [] { return false; } });
    const QUuid elementId = QUuid::createUuid();
    const QString path = sandbox.writeAsset(elementId, QStringLiteral("asset.bin"), QByteArray("x"));
    QFile(path).resize(state.range(0));
    const model::ComposedElement layer
        = persistent_store_test::layerOf(model::ImageElement(elementId, { -200, -150, 400, 300 }), 0);
    const model::CompositionDocument project = sandbox.storedProject(
        sandbox.storeProject(persistent_store_test::documentOf(persistent_store_test::compositionOf({ layer })),
            { { elementId, model::DataLocator::assetDirectoryFilename(QStringLiteral("asset.bin")) } }, {}));
    const model::ComposedElement& stored = project.composition.composedElements.front();
    for (auto _ : state) {
        pasteboard.copyToPasteboard(stored);
    }
}

} // namespace

// 1 MB and 1 GB.
BENCHMARK(layerCopy)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
