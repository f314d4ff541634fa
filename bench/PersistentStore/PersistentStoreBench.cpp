// The store's heavier record work: a 500-glyph atlas archived and read back (every text record write or first
// read), the read of a text record whose atlas is kept against one that must decode it, reconciling a
// 200-drawing sequence whose order was reversed, and the orphan clean-up of 1,000 layers without a project.
#include "BenchSandbox.hpp"

#include <PersistentStore/DrawingSequenceRecords.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/TextElementRecords.hpp>

#include <CoreDataModel/ManagedComposedElement.hpp>
#include <CoreDataModel/ValueTransformers.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <benchmark/benchmark.h>


#include <algorithm>
#include <memory>

namespace {

using namespace persistent_store;
using namespace core_data_model;
using persistent_store_bench::ensureApplication;
using persistent_store_bench::Sandbox;

model::FontAtlas atlasOf(int glyphs)
{
    model::FontAtlas atlas;
    for (int glyph = 0; glyph < glyphs; ++glyph) {
        const double x = (glyph % 25) / 25.0;
        const double y = (glyph / 25) / 25.0;
        atlas.glyphDescriptorMap.emplace(
            static_cast<std::uint16_t>(glyph), model::GlyphDescriptor { { x, y }, { x + 0.04, y + 0.04 } });
    }
    atlas.fontSize = 64;
    atlas.margin = 4;
    atlas.textureWidth = 2048;
    atlas.textureHeight = 2048;
    return atlas;
}

void BM_AtlasArchiveRoundTrip(benchmark::State& state)
{
    ensureApplication();
    const model::FontAtlas atlas = atlasOf(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(unarchivedFontAtlas(archivedFontAtlas(atlas)));
    }
}
BENCHMARK(BM_AtlasArchiveRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ReadTextElement(benchmark::State& state)
{
    Sandbox sandbox;
    const model::TextElement text(QUuid::createUuid(), model::TextAlignment::left, std::nullopt, atlasOf(500),
        QFont(QStringLiteral("DejaVu Sans")), { 0, 0, 400, 100 }, 4, QStringLiteral("Text"), QColor(Qt::black));
    auto record = insertTextElement(text, sandbox.context());
    sandbox.context().save();
    const bool decodeEachTime = state.range(0) != 0;
    for (auto _ : state) {
        if (decodeEachTime) {
            sandbox.context().refresh(record);
        }
        benchmark::DoNotOptimize(readTextElement(*record, nullptr));
    }
    state.SetLabel(decodeEachTime ? "atlas decoded" : "atlas kept");
}
BENCHMARK(BM_ReadTextElement)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReconcileReversedSequence(benchmark::State& state)
{
    Sandbox sandbox;
    std::vector<model::Drawing> drawings;
    for (int index = 0; index < 200; ++index) {
        drawings.emplace_back(QUuid::createUuid(), QRectF(0, 0, 10, 10), std::nullopt, 1);
    }
    const DrawingStoreDataProvider provider = [](const model::Drawing&) {
        return std::pair { DrawingGraphicsData {}, DrawingRenderingData {} };
    };
    model::DrawingSequence sequence(QUuid::createUuid(), drawings, 12, std::nullopt, {});
    auto record = insertDrawingSequence(sequence, provider, sandbox.context());
    sandbox.context().save();
    for (auto _ : state) {
        std::reverse(sequence.drawings.begin(), sequence.drawings.end());
        updateDrawingSequence(*record, sequence, nullptr);
    }
}
BENCHMARK(BM_ReconcileReversedSequence)->Unit(benchmark::kMicrosecond);

void BM_OrphanCleanup(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Sandbox sandbox;
        for (int index = 0; index < 1000; ++index) {
            auto layer = sandbox.context().insert(ManagedComposedElement::entityName);
            layer->setToOne("element", sandbox.context().insert(ManagedImageElement::entityName));
            layer->setToOne("toolDocument", sandbox.context().insert(ManagedToolDocument::entityName));
        }
        sandbox.context().save();
        state.ResumeTiming();
        benchmark::DoNotOptimize(sandbox.store->deleteOrphans());
        state.PauseTiming();
        sandbox.store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrphanCleanup)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
