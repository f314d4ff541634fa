// A 100-layer project (image layers with segmented motion along curved paths, every fourth one keyed): its
// first save, opening it, and saving it after one layer changed (the editor's autosave; goal: at most 50 ms).
#include "BenchSandbox.hpp"

#include <Model/ComposedElement.hpp>
#include <Model/CompositionDocument.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <benchmark/benchmark.h>

namespace {

using persistent_store_bench::Sandbox;
using namespace rendering_model;

constexpr int layerCount = 100;

std::shared_ptr<const model::RenderingModel> motion(double x)
{
    platform::geometry::Path path;
    path.moveTo({ x, 0 });
    path.cubicTo({ x + 40, 10 }, { x + 80, 60 }, { x + 120, 120 });
    return std::make_shared<const SegmentedRenderingModel>(QPointF(0.5, 0.5), false,
        std::vector<SegmentedNodePointer> { SegmentedRenderingModelNode::make(0, { x, 0 }, 0, { 1, 1 }, 1, path),
            SegmentedRenderingModelNode::make(120, { x + 120, 120 }, 0.5, { 1.5, 1.5 }, 1, path),
            SegmentedRenderingModelNode::make(240, { x, 240 }, 1, { 1, 1 }, 0.5) });
}

struct Project {
    model::CompositionDocument document;
    persistent_store::RecordCreationInputs inputs;
};

Project project()
{
    std::vector<model::ComposedElement> layers;
    persistent_store::RecordCreationInputs inputs;
    for (int index = 0; index < layerCount; ++index) {
        const model::ImageElement image(QUuid::createUuid(), { -200, -150, 400, 300 });
        inputs.dataLocators.emplace(image.id(), model::DataLocator::assetDirectoryFilename(QStringLiteral("i.png")));
        std::optional<common::ChromaFilter> filter;
        if (index % 4 == 0) {
            filter = common::ChromaFilter(true, QColor(Qt::green), 0.4F, 0.1F);
        }
        layers.emplace_back(1.0F, filter, std::nullopt, image, QUuid::createUuid(), false, index, nullptr, nullptr,
            motion(index), index * 5, std::nullopt, 0, nullptr);
    }
    model::Composition composition({ 0, 0, 1920, 1080 }, std::move(layers), QUuid::createUuid());
    return { model::CompositionDocument(std::move(composition), model::AspectRatio::ar16x9,
                 model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
                 std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 8,
                 model::Orientation::landscape, model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt,
                 QStringLiteral("Bench"), std::nullopt, std::nullopt, { 0, 0 }, 1),
        std::move(inputs) };
}

void BM_FirstSaveOf100LayerProject(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Sandbox sandbox;
        Project value = project();
        state.ResumeTiming();
        sandbox.store->insertCompositionDocument(value.document, value.inputs, sandbox.store->mainStoreIdentifier());
    }
}
BENCHMARK(BM_FirstSaveOf100LayerProject)->Unit(benchmark::kMillisecond);

void BM_Open100LayerProject(benchmark::State& state)
{
    Sandbox sandbox;
    Project value = project();
    sandbox.store->insertCompositionDocument(value.document, value.inputs, sandbox.store->mainStoreIdentifier());
    const model::PersistentStoreId id = *value.document.persistentStoreId();
    for (auto _ : state) {
        state.PauseTiming();
        sandbox.open();
        state.ResumeTiming();
        benchmark::DoNotOptimize(sandbox.store->compositionDocument(id, nullptr));
    }
}
BENCHMARK(BM_Open100LayerProject)->Unit(benchmark::kMillisecond);

void BM_Save100LayerProjectAfterOneLayerChanged(benchmark::State& state)
{
    Sandbox sandbox;
    Project value = project();
    sandbox.store->insertCompositionDocument(value.document, value.inputs, sandbox.store->mainStoreIdentifier());
    model::CompositionDocument opened = sandbox.store->compositionDocument(*value.document.persistentStoreId(), nullptr);
    double x = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model::ComposedElement& layer = opened.composition.composedElements[50];
        layer.renderingModel = motion(++x);
        layer.startTick += 1;
        state.ResumeTiming();
        sandbox.store->updateCompositionDocument(opened);
    }
}
BENCHMARK(BM_Save100LayerProjectAfterOneLayerChanged)->Unit(benchmark::kMillisecond);

} // namespace
