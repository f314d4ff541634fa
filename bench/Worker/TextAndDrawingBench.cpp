// Text and drawing layers, each beside a peer measured in the same run (so both see the same machine load):
// - the glyph atlas of a 200-character text: laying it out (size search and packing) and rendering its
//   distance-field bytes, beside QPainter drawing the same text once into a 1920 x 1080 picture;
// - a 1920 x 1080 frame of 10 text layers and 10 drawing layers drawn and read back, beside a frame of 20
//   image layers of the same size through the image path.
// Medians in milliseconds and their ratios; the load average is printed with the context. Needs a display
// (scripts/with-display).
#include <Worker/DrawingRenderingBuffers.hpp>
#include <Worker/TextElementWorker.hpp>

#include <FontAtlas/FontAtlasBuilder.hpp>

#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/ImageCacheManager.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/OffscreenRenderer.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>
#include <Model/RenderContext.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/gpu/Application.hpp>
#include <platform/gpu/Texture.hpp>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int layersPerKind = 10;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QFont benchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(36);
    return font;
}

// 200 characters of running text with capitals, digits and punctuation.
QString twoHundredCharacters()
{
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog; 0123456789! ");
    QString text;
    while (text.size() < 200) {
        text += sentence;
    }
    return text.left(200);
}

void fontAtlasOfTwoHundredCharacters(benchmark::State& state)
{
    const QFont font = benchFont();
    const QString text = twoHundredCharacters();
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> layoutTimes;
    std::vector<double> textureTimes;
    std::vector<double> painterTimes;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto atlas = font_atlas::makeFontAtlas(font, text);
        layoutTimes.push_back(millisecondsSince(start));
        start = Clock::now();
        benchmark::DoNotOptimize(font_atlas::renderAtlasBytes(*atlas, font).data());
        textureTimes.push_back(millisecondsSince(start));

        start = Clock::now();
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, width, height), Qt::TextWordWrap, text);
        painter.end();
        painterTimes.push_back(millisecondsSince(start));
        state.SetIterationTime((layoutTimes.back() + textureTimes.back()) / 1000.0);
    }
    const double painter = median(painterTimes);
    state.counters["layout_ms"] = median(layoutTimes);
    state.counters["texture_bytes_ms"] = median(textureTimes);
    state.counters["qpainter_text_ms"] = painter;
    state.counters["atlas_over_qpainter"] = painter > 0 ? (median(layoutTimes) + median(textureTimes)) / painter : 0;
}

// A filled disc of 64 slices in one colour with a ring of another around it, as stored drawing geometry.
core_data_model::DrawingRenderingData discGeometry(QPointF centre, double radius, QRgb fill, QRgb stroke)
{
    constexpr int slices = 64;
    std::vector<metal_globals::Vertex> vertices;
    std::vector<std::uint16_t> indices;
    const auto point = [&](double r, int slice, QRgb colour) {
        const double angle = 2 * std::numbers::pi * slice / slices;
        vertices.push_back({ static_cast<float>(centre.x() + r * std::cos(angle)),
            static_cast<float>(centre.y() + r * std::sin(angle)), metal_globals::Vertex::packColor(QColor::fromRgb(colour)) });
        return static_cast<std::uint16_t>(vertices.size() - 1);
    };
    vertices.push_back({ static_cast<float>(centre.x()), static_cast<float>(centre.y()),
        metal_globals::Vertex::packColor(QColor::fromRgb(fill)) });
    for (int slice = 0; slice < slices; ++slice) {
        const auto a = point(radius, slice, fill);
        const auto b = point(radius, slice + 1, fill);
        indices.insert(indices.end(), { 0, a, b });
        const auto innerA = point(radius, slice, stroke);
        const auto innerB = point(radius, slice + 1, stroke);
        const auto outerA = point(radius + 6, slice, stroke);
        const auto outerB = point(radius + 6, slice + 1, stroke);
        indices.insert(indices.end(), { innerA, outerA, outerB, outerB, innerB, innerA });
    }
    core_data_model::DrawingRenderingData data;
    data.indexType = common::RenderingIndexType::uint16;
    data.vertexData = QByteArray(reinterpret_cast<const char*>(vertices.data()),
        static_cast<qsizetype>(vertices.size() * sizeof(metal_globals::Vertex)));
    data.indexData = QByteArray(reinterpret_cast<const char*>(indices.data()),
        static_cast<qsizetype>(indices.size() * sizeof(std::uint16_t)));
    return data;
}

// Canvas points (origin in the middle, y down) onto the frame.
QTransform canvasToClip()
{
    return QTransform::fromScale(2.0 / width, -2.0 / height);
}

// Runs the layers' renderers one after the other in one pass.
std::shared_ptr<metal_globals::MetalRenderer> frameOf(std::vector<std::shared_ptr<metal_globals::MetalRenderer>> layers)
{
    return std::make_shared<metal_globals::MetalRenderer>(
        [layers = std::move(layers)](platform::gpu::RenderCommandEncoder& encoder) {
            for (const auto& layer : layers) {
                if (layer) {
                    layer->renderBlock()(encoder);
                }
            }
        });
}

struct TextAndDrawingLayers {
    QTemporaryDir folder;
    metal_globals::ImageCacheManager cache { folder.path(), metal_globals::MetalGlobals::shared().device() };
    std::vector<std::shared_ptr<worker::TextElementWorker>> texts;
    std::vector<std::shared_ptr<worker::DrawingRenderingBuffers>> drawings;

    TextAndDrawingLayers()
    {
        for (int i = 0; i < layersPerKind; ++i) {
            const QString text = QStringLiteral("Layer %1: keyed text over the drawings").arg(i);
            const QFont font = benchFont();
            model::TextElement element(QUuid::createUuid(), model::TextAlignment::center, QColor(0, 0, 0, 96),
                font_atlas::makeFontAtlas(font, text).value(), font, QRectF(-700, -40, 1400, 80), 8, text,
                QColor::fromHsv(i * 36, 200, 255));
            auto worker = worker::TextElementWorker::create(QUuid::createUuid(), element, worker::WorkerServices { &cache });
            bool loaded = false;
            worker->load(false).then([&loaded](const model::LoadResult&) { loaded = true; });
            platform::async::MainQueue::runUntil([&loaded] { return loaded; }, std::chrono::minutes(5));
            texts.push_back(std::move(worker));
            drawings.push_back(std::make_shared<worker::DrawingRenderingBuffers>(discGeometry(
                QPointF(-800 + 170 * i, -300 + 60 * i), 120, qRgb(40 + 20 * i, 90, 200 - 15 * i), qRgb(255, 255, 255))));
        }
    }

    std::shared_ptr<metal_globals::MetalRenderer> frame() const
    {
        std::vector<std::shared_ptr<metal_globals::MetalRenderer>> layers;
        for (int i = 0; i < layersPerKind; ++i) {
            layers.push_back(worker::makeDrawingRenderer(drawings[static_cast<std::size_t>(i)], canvasToClip(), 1));
            model::RenderContext context;
            context.transform = QTransform::fromTranslate(0, -450 + 100 * i) * canvasToClip();
            context.opacity = 1;
            layers.push_back(texts[static_cast<std::size_t>(i)]->render(context));
        }
        return frameOf(std::move(layers));
    }
};

std::vector<metal_globals::TexturedQuad> imageLayers()
{
    std::vector<metal_globals::TexturedQuad> layers;
    for (int i = 0; i < 2 * layersPerKind; ++i) {
        QImage picture(512, 288, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor::fromHsv(i * 18, 180, 230));
        metal_globals::TexturedQuad layer { platform::gpu::Texture::fromImage(
            metal_globals::MetalGlobals::shared().device(), picture) };
        const double scale = 1.0 - 0.03 * i;
        layer.transform = QTransform(scale, 0, 0, scale, 0.02 * i, -0.02 * i);
        layers.push_back(std::move(layer));
    }
    return layers;
}

void frameOfTenTextAndTenDrawingLayers(benchmark::State& state)
{
    const TextAndDrawingLayers layers;
    const auto images = imageLayers();
    // First frames compile what the drivers compile lazily.
    benchmark::DoNotOptimize(metal_globals::OffscreenRenderer::renderImage(width, height, layers.frame()).bits());
    benchmark::DoNotOptimize(
        metal_globals::OffscreenRenderer::renderImage(width, height, metal_globals::texturedQuadsRenderer(images)).bits());
    std::vector<double> textTimes;
    std::vector<double> imageTimes;
    bool textFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto start = Clock::now();
            if ((pass == 0) == textFirst) {
                benchmark::DoNotOptimize(
                    metal_globals::OffscreenRenderer::renderImage(width, height, layers.frame()).bits());
                textTimes.push_back(millisecondsSince(start));
            } else {
                benchmark::DoNotOptimize(metal_globals::OffscreenRenderer::renderImage(
                    width, height, metal_globals::texturedQuadsRenderer(images)).bits());
                imageTimes.push_back(millisecondsSince(start));
            }
        }
        textFirst = !textFirst;
        state.SetIterationTime(textTimes.back() / 1000.0);
    }
    const double image = median(imageTimes);
    state.counters["text_and_drawing_ms"] = median(textTimes);
    state.counters["twenty_image_layers_ms"] = image;
    state.counters["ratio"] = image > 0 ? median(textTimes) / image : 0;
}

BENCHMARK(fontAtlasOfTwoHundredCharacters)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(frameOfTenTextAndTenDrawingLayers)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
