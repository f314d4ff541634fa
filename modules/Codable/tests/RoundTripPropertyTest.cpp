#include "CodableTestSupport.hpp"

#include <cmath>
#include <limits>
#include <random>

namespace codable::testing {
namespace {

namespace geometry = platform::geometry;
namespace rm = rendering_model;

// Random values of every type of the JSON form, from a fixed seed so that a failure can be replayed.
class RandomValues {
public:
    explicit RandomValues(std::uint32_t seed)
        : engine_(seed)
    {
    }

    bool chance() { return std::bernoulli_distribution(0.5)(engine_); }
    std::int64_t integer(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
    }
    std::int64_t anyInteger()
    {
        return integer(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    }
    double number() { return std::uniform_real_distribution<double>(-1e6, 1e6)(engine_); }
    float floatNumber() { return std::uniform_real_distribution<float>(-1e3f, 1e3f)(engine_); }
    QPointF point() { return { number(), number() }; }
    QRectF rect() { return { number(), number(), std::abs(number()), std::abs(number()) }; }
    // Any canvas a reader takes: its origin and sides within the bounds.
    QRectF canvas()
    {
        const auto side = [this] {
            return std::uniform_real_distribution<double>(
                model::Composition::smallestCanvasSide, model::Composition::largestCanvasSide)(engine_);
        };
        const auto at = [this] {
            return std::uniform_real_distribution<double>(
                -model::Composition::largestCanvasSide, model::Composition::largestCanvasSide)(engine_);
        };
        return { at(), at(), side(), side() };
    }
    // A view scale up to the largest, from a thousandth: the form keeps scales in single precision, where far
    // smaller ones would come back as 0, which readers refuse.
    double viewScale(double largest)
    {
        return std::uniform_real_distribution<double>(1e-3, largest)(engine_);
    }
    QUuid id()
    {
        const std::array<char, 16> random = bytes();
        return QUuid::fromRfc4122(QByteArrayView(random.data(), random.size()));
    }
    template <typename T> std::optional<T> maybe(T value) { return chance() ? std::optional<T>(value) : std::nullopt; }
    template <typename E, std::size_t N> E oneOf(const std::array<E, N>& cases)
    {
        return cases[static_cast<std::size_t>(integer(0, N - 1))];
    }
    QString text() { return QStringLiteral("text %1 \u00e9\u4e2d\"\\/").arg(integer(0, 1000)); }
    // A name of a file beside the document.
    QString fileName() { return QStringLiteral("asset %1 \u00e9\u4e2d\".png").arg(integer(0, 1000)); }

    // Colours in the sRGB range and beyond, as the colour object holds them.
    QColor color()
    {
        const auto component = [&] { return std::uniform_real_distribution<double>(-0.5, 1.5)(engine_); };
        return chance()
            ? rgba(component(), component(), component(), std::uniform_real_distribution<double>(0, 1)(engine_))
            : rgba(std::uniform_real_distribution<double>(0, 1)(engine_), 0.5, 1, 1);
    }

    geometry::Path path()
    {
        geometry::Path path;
        path.moveTo(point());
        for (std::int64_t count = integer(0, 5); count > 0; --count) {
            switch (integer(0, 4)) {
            case 0:
                path.lineTo(point());
                break;
            case 1:
                path.quadTo(point(), point());
                break;
            case 2:
                path.cubicTo(point(), point(), point());
                break;
            case 3:
                path.close();
                break;
            default:
                path.moveTo(point());
            }
        }
        return path;
    }

    std::shared_ptr<const model::RenderingModel> renderingModel()
    {
        if (chance()) {
            std::vector<rm::KeyframePointer> keyframes;
            for (std::int64_t count = integer(0, 3); count > 0; --count) {
                keyframes.push_back(rm::Keyframe::make(integer(0, 10'000), point(), floatNumber(), point(),
                    floatNumber(), chance() ? std::optional(path()) : std::nullopt,
                    oneOf(std::array { rm::KeyframeRotationStyle::defaultStyle, rm::KeyframeRotationStyle::clockwise,
                        rm::KeyframeRotationStyle::counterclockwise, rm::KeyframeRotationStyle::alongPath }),
                    integer(-5, 5), floatNumber()));
            }
            return keyframeModel(std::move(keyframes));
        }
        std::vector<rm::SegmentedNodePointer> nodes;
        std::int64_t tick = 0;
        for (std::int64_t count = integer(0, 3); count > 0; --count) {
            tick += integer(0, 600);
            nodes.push_back(
                node(tick, point(), number(), point(), floatNumber(), chance() ? std::optional(path()) : std::nullopt));
        }
        return segmentedModel(point(), chance(), std::move(nodes));
    }

    model::Color fill()
    {
        switch (integer(0, 2)) {
        case 0:
            return model::Color::solid(color());
        case 1: {
            model::GradientColor gradient { {}, point(), point() };
            for (std::int64_t count = integer(0, 3); count > 0; --count) {
                gradient.nodes.push_back({ color(), floatNumber() });
            }
            return model::Color::gradient(std::move(gradient));
        }
        default:
            return model::Color::clear();
        }
    }

    model::DrawingElementWrapper drawingElement(int depth)
    {
        if (depth > 2 || chance()) {
            model::Shape shape { {}, fill(), {} };
            for (std::int64_t count = integer(0, 2); count > 0; --count) {
                model::Path outline { {}, chance() };
                for (std::int64_t nodes = integer(0, 3); nodes > 0; --nodes) {
                    const auto floatPoint = [&] { return model::FloatPoint { floatNumber(), floatNumber() }; };
                    outline.nodes.push_back({ floatPoint(), maybe(floatPoint()), maybe(floatPoint()) });
                }
                shape.paths.push_back(std::move(outline));
            }
            return shape;
        }
        model::Symbol symbol;
        for (std::int64_t count = integer(0, 2); count > 0; --count) {
            symbol.elements.push_back(drawingElement(depth + 1));
        }
        return symbol;
    }

    model::DrawingSequence drawingSequence()
    {
        std::vector<model::Drawing> drawings;
        for (std::int64_t count = integer(0, 3); count > 0; --count) {
            std::optional<std::vector<model::DrawingElementWrapper>> elements;
            if (chance()) {
                elements.emplace();
                for (std::int64_t element = integer(0, 3); element > 0; --element) {
                    elements->push_back(drawingElement(0));
                }
            }
            drawings.emplace_back(id(), rect(), std::move(elements), 0);
        }
        return model::DrawingSequence(
            id(), std::move(drawings), integer(0, 60), maybe(text()), geometry::Offset { number(), number() });
    }

    model::ComposableElementWrapper element(int depth)
    {
        switch (integer(0, depth < 2 ? 6 : 5)) {
        case 0:
            return model::CameraElement(id());
        case 1:
            return drawingSequence();
        case 2:
            return model::ImageElement(id(), rect());
        case 3: {
            std::optional<std::vector<model::PDFPageTick>> ticks;
            if (chance()) {
                ticks.emplace();
                for (std::int64_t count = integer(0, 3); count > 0; --count) {
                    ticks->push_back({ anyInteger(), anyInteger() });
                }
            }
            return model::PDFElement(id(), rect(), integer(0, std::numeric_limits<int>::max()), std::move(ticks));
        }
        case 4: {
            // Of the font, only the name and the size travel: give it nothing else.
            QFont font;
            if (chance()) {
                font.setFamily(text());
            }
            if (chance()) {
                font.setPointSizeF(std::uniform_real_distribution<double>(1, 200)(engine_));
            }
            // An atlas within the bounds that decoding checks.
            const auto unit = [this] { return std::uniform_real_distribution<double>(0, 1)(engine_); };
            model::FontAtlas atlas;
            atlas.glyphDescriptorMap.emplace(static_cast<std::uint16_t>(integer(0, 65535)),
                model::GlyphDescriptor { { unit(), unit() }, { unit(), unit() } });
            atlas.fontSize = std::uniform_real_distribution<double>(0, model::FontAtlas::largestFontSize)(engine_);
            atlas.margin = number();
            atlas.textureWidth = integer(0, model::FontAtlas::largestTextureSide);
            atlas.textureHeight = integer(0, model::FontAtlas::largestTextureSide);
            return model::TextElement(id(), static_cast<model::TextAlignment>(integer(0, 4)), maybe(color()), atlas,
                font, rect(), number(), text(), color());
        }
        case 5:
            return model::VideoElement(
                id(), rect(), std::abs(number()), QTransform(number(), number(), number(), number(), number(), number()));
        default:
            return composition(depth + 1);
        }
    }

    model::ComposedElement layer(int depth)
    {
        std::optional<common::ChromaFilter> chroma;
        if (chance()) {
            chroma = common::ChromaFilter(chance(), color(), maybe(color()), floatNumber(), floatNumber());
        }
        std::optional<model::ToolDocument> tools;
        if (chance()) {
            tools = model::ToolDocument { maybe(model::CropDocument { chance() }),
                maybe(model::MaskDocument { floatNumber(), chance(), floatNumber(), floatNumber(), chance(),
                    floatNumber(), floatNumber(), floatNumber(),
                    oneOf(std::array { model::MaskToolType::wand, model::MaskToolType::erase,
                        model::MaskToolType::rectangle, model::MaskToolType::ellipse, model::MaskToolType::paint }),
                    floatNumber() }) };
        }
        return makeLayer({ .element = element(depth),
            .id = id(),
            .audioLevel = floatNumber(),
            .chromaFilter = std::move(chroma),
            .cropInsets = maybe(geometry::EdgeInsets { number(), number(), number(), number() }),
            .isPersonSegmentationEnabled = chance(),
            .layerIndex = integer(0, 10),
            .renderingModel = renderingModel(),
            .startTick = integer(-1000, 1'000'000),
            .toolDocument = tools,
            .trimTick = anyInteger() });
    }

    model::Composition composition(int depth)
    {
        std::vector<model::ComposedElement> layers;
        for (std::int64_t count = integer(0, depth == 0 ? 6 : 2); count > 0; --count) {
            layers.push_back(layer(depth));
        }
        return model::Composition(canvas(), std::move(layers), id(), maybe(text()));
    }

    model::CompositionDocument compositionDocument()
    {
        model::Composition content = composition(0);
        std::optional<model::ComposedElement> selected;
        if (!content.composedElements.empty() && chance()) {
            selected = content.composedElements[static_cast<std::size_t>(
                integer(0, static_cast<std::int64_t>(content.composedElements.size()) - 1))];
        }
        return model::CompositionDocument(std::move(content),
            maybe(oneOf(std::array { model::AspectRatio::ar16x9, model::AspectRatio::ar8x5, model::AspectRatio::ar4x3,
                model::AspectRatio::ar5x4, model::AspectRatio::ar1x1 })),
            oneOf(std::array { model::CameraDevice::wideAngleCamera, model::CameraDevice::telephotoCamera,
                model::CameraDevice::ultraWideCamera }),
            oneOf(std::array { model::CameraPosition::front, model::CameraPosition::back }),
            oneOf(std::array { model::CaptureType::video, model::CaptureType::image, model::CaptureType::gif }),
            maybe(text()), oneOf(model::allGifFrameRates), maybe(oneOf(model::allImageFormats)), maybe(number()),
            chance(), chance(), anyInteger(),
            oneOf(std::array { model::Orientation::landscape, model::Orientation::portrait }),
            oneOf(std::array { model::OutputResolution::highest, model::OutputResolution::high,
                model::OutputResolution::medium, model::OutputResolution::low }),
            anyInteger(), std::move(selected), anyInteger(), maybe(text()), maybe(text()),
            maybe(oneOf(std::array { model::VideoCameraResolution::res4K, model::VideoCameraResolution::res1080p,
                model::VideoCameraResolution::res720p, model::VideoCameraResolution::resVGA })),
            maybe(oneOf(model::allVideoFileFormats)), point(), viewScale(model::CompositionDocument::largestViewScale));
    }

    model::DrawingSequenceDocument drawingSequenceDocument()
    {
        std::optional<std::set<std::int64_t>> indexes;
        if (chance()) {
            indexes.emplace();
            for (std::int64_t count = integer(0, 20); count > 0; --count) {
                indexes->insert(integer(0, 30));
            }
        }
        std::optional<std::vector<std::vector<std::int64_t>>> addresses;
        if (chance()) {
            addresses.emplace();
            for (std::int64_t count = integer(0, 3); count > 0; --count) {
                addresses->push_back({ integer(0, 9), anyInteger(), integer(0, 9) });
            }
        }
        return model::DrawingSequenceDocument(drawingSequence(), floatNumber(), floatNumber(), fill(), floatNumber(),
            floatNumber(), anyInteger(), floatNumber(), anyInteger(), anyInteger(),
            maybe(oneOf(model::allImageFormats)), maybe(number()), chance(), chance(), floatNumber(), anyInteger(),
            anyInteger(), std::move(indexes), std::move(addresses),
            oneOf(std::array { model::DrawingToolType::transform, model::DrawingToolType::modify,
                model::DrawingToolType::brush, model::DrawingToolType::fill, model::DrawingToolType::rectangle,
                model::DrawingToolType::ellipse, model::DrawingToolType::polygon, model::DrawingToolType::flower,
                model::DrawingToolType::eraser, model::DrawingToolType::picker }),
            maybe(text()), maybe(text()), maybe(oneOf(model::allVideoFileFormats)), point(),
            viewScale(model::DrawingSequenceDocument::largestViewScale));
    }

private:
    std::array<char, 16> bytes()
    {
        std::array<char, 16> result {};
        for (char& byte : result) {
            byte = static_cast<char>(integer(0, 255));
        }
        return result;
    }

    std::mt19937 engine_;
};

// Every drawing reachable from a composition, depth first.
void collectDrawings(const model::Composition& composition, std::vector<const model::Drawing*>& drawings)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (const model::Composition* nested = layer.element.composition()) {
            collectDrawings(*nested, drawings);
        } else if (const model::DrawingSequence* sequence = layer.element.drawingSequence()) {
            for (const model::Drawing& drawing : sequence->drawings) {
                drawings.push_back(&drawing);
            }
        }
    }
}

// Drawing equality leaves the elements out: compare them here. With `encoded` false they come back absent.
void expectSameElements(
    const std::vector<const model::Drawing*>& written, const std::vector<const model::Drawing*>& read, bool encoded)
{
    ASSERT_EQ(written.size(), read.size());
    for (std::size_t index = 0; index < written.size(); ++index) {
        if (!encoded) {
            EXPECT_FALSE(read[index]->elements.has_value());
        } else if (written[index]->elements) {
            EXPECT_EQ(read[index]->elements, written[index]->elements);
        } else {
            ASSERT_TRUE(read[index]->elements.has_value());
            EXPECT_TRUE(read[index]->elements->empty());
        }
    }
}

constexpr std::uint32_t seeds = 60;

// Lost on the way, by design: every store identifier (fresh and empty after reading), every layer's mask (never
// carried), shape analyses, segmented model versions, workers (made anew), font attributes other than name and
// size, and, unless the encoder asks for them, the drawings' elements. The random values carry no mask, analysis
// or other font attribute, so what is compared below is everything else.
TEST(RoundTripProperty, CompositionDocumentsComeBackEqual)
{
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        RandomValues random(seed);
        const model::CompositionDocument document = random.compositionDocument();
        for (const bool encodeDrawings : { false, true }) {
            const UserInfo userInfo { { encodeDrawingDataKey, encodeDrawings } };
            const auto read = decode<model::CompositionDocument>(encode(document, userInfo));
            EXPECT_TRUE(read == document);
            EXPECT_EQ(read.maxLayerCount, document.maxLayerCount);
            EXPECT_TRUE(read.persistentStoreId()->isEmpty());
            EXPECT_NE(read.persistentStoreId(), document.persistentStoreId());
            std::vector<const model::Drawing*> written;
            std::vector<const model::Drawing*> readDrawings;
            collectDrawings(document.composition, written);
            collectDrawings(read.composition, readDrawings);
            expectSameElements(written, readDrawings, encodeDrawings);
            // Written again, the text is the same.
            EXPECT_EQ(encode(read, userInfo), encode(document, userInfo));
        }
    }
}

TEST(RoundTripProperty, DrawingSequenceDocumentsComeBackEqual)
{
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        RandomValues random(seed);
        const model::DrawingSequenceDocument document = random.drawingSequenceDocument();
        const auto read = decode<model::DrawingSequenceDocument>(encode(document, { { encodeDrawingDataKey, true } }));
        EXPECT_TRUE(read == document);
        EXPECT_EQ(read.ghostAfter, document.ghostAfter);
        EXPECT_EQ(read.ghostBefore, document.ghostBefore);
        std::vector<const model::Drawing*> written;
        std::vector<const model::Drawing*> readDrawings;
        for (const model::Drawing& drawing : document.drawingSequence.drawings) {
            written.push_back(&drawing);
        }
        for (const model::Drawing& drawing : read.drawingSequence.drawings) {
            readDrawings.push_back(&drawing);
        }
        expectSameElements(written, readDrawings, true);
    }
}

TEST(RoundTripProperty, CloudElementDocumentsComeBackEqual)
{
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        RandomValues random(seed);
        std::map<QUuid, QString> assets;
        for (std::int64_t count = random.integer(0, 4); count > 0; --count) {
            assets.emplace(random.id(), random.fileName());
        }
        const bool isComposition = random.chance();
        const model::CloudKitElementDocument document { assets,
            isComposition ? model::makeElementDocument(random.compositionDocument())
                          : model::makeElementDocument(random.drawingSequenceDocument()) };
        const auto read = decode<model::CloudKitElementDocument>(encode(document));
        EXPECT_EQ(read.assetMap, assets);
        if (isComposition) {
            const auto* written = dynamic_cast<const model::ElementDocumentValue<model::CompositionDocument>*>(
                document.elementDocument.get());
            const auto* back = dynamic_cast<const model::ElementDocumentValue<model::CompositionDocument>*>(
                read.elementDocument.get());
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(back->document() == written->document());
        } else {
            const auto* written = dynamic_cast<const model::ElementDocumentValue<model::DrawingSequenceDocument>*>(
                document.elementDocument.get());
            const auto* back = dynamic_cast<const model::ElementDocumentValue<model::DrawingSequenceDocument>*>(
                read.elementDocument.get());
            ASSERT_NE(back, nullptr);
            EXPECT_TRUE(back->document() == written->document());
        }
    }
}

TEST(RoundTripProperty, MasksAndAnalysesAreTheOnlyLayerAndShapeFieldsLost)
{
    RandomValues random(7);
    model::ComposedElement layer = random.layer(0);
    layer.maskLoadable = model::MaskLoadable::create(
        QUrl::fromLocalFile(QStringLiteral("/nonexistent/mask.png")), QUuid::createUuid(), QSizeF(2, 2));
    model::ComposedElement read = roundTrip(layer);
    EXPECT_EQ(read.maskLoadable, nullptr);
    read.maskLoadable = layer.maskLoadable;
    EXPECT_EQ(read, layer);
}

} // namespace
} // namespace codable::testing
