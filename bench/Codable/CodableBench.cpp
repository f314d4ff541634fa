// Writing and reading a project in the JSON form: a composition document of many layers, each moving along a
// path through several nodes, and a drawing-sequence document whose frames carry their shapes.
#include <Codable/JsonDecoder.hpp>
#include <Codable/JsonEncoder.hpp>

#include <Common/ColorConversions.hpp>

#include <benchmark/benchmark.h>

namespace {

namespace rm = rendering_model;

class NoWorkers : public codable::ElementKindDispatch {
public:
    std::shared_ptr<model::Worker> makeWorker(const model::ComposableElementWrapper&) const override { return nullptr; }
    void setPersonSegmentationEnabled(model::Worker&, bool) const override { }
};

model::ComposedElement movingImageLayer(std::int64_t layerIndex)
{
    std::vector<rm::SegmentedNodePointer> nodes;
    for (std::int64_t index = 0; index < 8; ++index) {
        platform::geometry::Path path;
        path.moveTo({ 10.0 * index, 5.0 * index });
        path.cubicTo({ 10.0 * index + 3.25, 1.5 }, { 10.0 * index + 6.5, 9.75 }, { 10.0 * index + 10, 5.0 });
        nodes.push_back(rm::SegmentedRenderingModelNode::make(
            index * 30, { 10.0 * index, 5.0 * index }, 0.1 * index, { 1, 1 }, 1, std::move(path)));
    }
    return model::ComposedElement(1,
        common::ChromaFilter(true, common::makeColor(common::RGBA { 0, 1, 0, 1 }), 0.4f, 0.1f), std::nullopt,
        model::ImageElement(QUuid::createUuid(), { 0, 0, 1920, 1080 }), QUuid::createUuid(), false, layerIndex, nullptr,
        nullptr, std::make_shared<const rm::SegmentedRenderingModel>(QPointF(960, 540), false, std::move(nodes)), 0,
        std::nullopt, 0, nullptr);
}

model::CompositionDocument compositionDocument(std::int64_t layerCount)
{
    std::vector<model::ComposedElement> layers;
    for (std::int64_t index = 0; index < layerCount; ++index) {
        layers.push_back(movingImageLayer(index));
    }
    return model::CompositionDocument(model::Composition({ 0, 0, 1920, 1080 }, std::move(layers), QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 50,
        model::Orientation::landscape, model::OutputResolution::high, 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, { 960, 540 }, 1);
}

model::DrawingSequenceDocument drawingDocument(std::int64_t frameCount)
{
    std::vector<model::Drawing> drawings;
    for (std::int64_t frame = 0; frame < frameCount; ++frame) {
        model::Path outline { {}, true };
        for (int node = 0; node < 64; ++node) {
            const float x = static_cast<float>(node) * 1.5f;
            outline.nodes.push_back({ { x, x * 0.5f }, { { x - 0.25f, x } }, { { x + 0.25f, x } } });
        }
        std::vector<model::DrawingElementWrapper> elements { model::Shape {
            { outline }, model::Color::solid(common::makeColor(common::RGBA { 0.2, 0.4, 0.6, 1 })), {} } };
        drawings.emplace_back(QUuid::createUuid(), QRectF(0, 0, 96, 48), std::move(elements), 0);
    }
    return model::DrawingSequenceDocument(
        model::DrawingSequence(QUuid::createUuid(), std::move(drawings), 12, std::nullopt, {}), 10, 20,
        model::Color::clear(), 0.5f, 0.5f, 5, 0.5f, 1, 1, std::nullopt, std::nullopt, true, false, 0.5f, 5, 0,
        std::nullopt, std::nullopt, model::DrawingToolType::brush, std::nullopt, std::nullopt, std::nullopt, { 0, 0 },
        1);
}

codable::JsonEncoder withDrawings()
{
    codable::JsonEncoder encoder;
    encoder.userInfo.emplace(codable::encodeDrawingDataKey, true);
    return encoder;
}

template <typename Document> void writeDocument(benchmark::State& state, const Document& document)
{
    const codable::JsonEncoder encoder = withDrawings();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray json = encoder.encode(document);
        bytes += json.size();
        benchmark::DoNotOptimize(json.constData());
    }
    state.SetBytesProcessed(bytes);
}

template <typename Document> void readDocument(benchmark::State& state, const Document& document)
{
    const NoWorkers dispatch;
    const codable::JsonDecoder decoder(dispatch);
    const QByteArray json = withDrawings().encode(document);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.decode<Document>(json));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * json.size());
}

void WriteCompositionDocument(benchmark::State& state)
{
    writeDocument(state, compositionDocument(state.range(0)));
}

void ReadCompositionDocument(benchmark::State& state)
{
    readDocument(state, compositionDocument(state.range(0)));
}

void WriteDrawingSequenceDocument(benchmark::State& state)
{
    writeDocument(state, drawingDocument(state.range(0)));
}

void ReadDrawingSequenceDocument(benchmark::State& state)
{
    readDocument(state, drawingDocument(state.range(0)));
}

BENCHMARK(WriteCompositionDocument)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCompositionDocument)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDrawingSequenceDocument)->Arg(24)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDrawingSequenceDocument)->Arg(24)->Arg(240)->Unit(benchmark::kMillisecond);

} // namespace
