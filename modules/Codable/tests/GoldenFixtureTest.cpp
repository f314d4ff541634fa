#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

namespace geometry = platform::geometry;
namespace rm = rendering_model;

// The composition document of composition_document.json, built from the field values written there.
model::CompositionDocument expectedCompositionDocument()
{
    geometry::Path firstNodePath;
    firstNodePath.moveTo({ 960, 540 });
    firstNodePath.lineTo({ 800, 400 });
    model::ToolDocument toolDocument { model::CropDocument { true },
        model::MaskDocument { 1, false, 1, 20, true, 0.5f, 30, 1, model::MaskToolType::paint, 0.3f } };
    model::ComposedElement camera = makeLayer({
        .element = model::CameraElement(uuid("E0000000-0000-4000-8000-000000000001")),
        .id = uuid("A0000000-0000-4000-8000-000000000001"),
        .chromaFilter = common::ChromaFilter(true, rgba(0, 1, 0, 1), rgba(0.25, 0.25, 0.25, 0.5), 0.4f, 0.1f),
        .cropInsets = geometry::EdgeInsets { 0.1, 0.05, 0.1, 0.05 },
        .isPersonSegmentationEnabled = true,
        .renderingModel = segmentedModel({ 960, 540 }, false,
            { node(0, { 960, 540 }, 0, { 1, 1 }, 1, firstNodePath), node(120, { 800, 400 }, 0.5, { 2, 2 }, 0.5f) }),
        .toolDocument = toolDocument,
    });

    model::ComposedElement nestedImage = makeLayer({
        .element = model::ImageElement(uuid("E0000000-0000-4000-8000-000000000002"), { 10, 20, 640, 480 }),
        .id = uuid("A0000000-0000-4000-8000-000000000002"),
        .renderingModel = keyframeModel({
            rm::Keyframe::make(0, { 320, 240 }, 0, { 1, 1 }, 1, {}, rm::KeyframeRotationStyle::defaultStyle, 0, 1),
            rm::Keyframe::make(
                60, { 320, 240 }, 0.25f, { 0.5, 0.5 }, 0.75f, {}, rm::KeyframeRotationStyle::clockwise, 2, 1),
        }),
    });
    geometry::Path keyframePath;
    keyframePath.moveTo({ 0, 0 });
    keyframePath.lineTo({ 100, 0 });
    keyframePath.quadTo({ 150, 0 }, { 150, 50 });
    keyframePath.cubicTo({ 150, 100 }, { 100, 150 }, { 50, 150 });
    keyframePath.close();
    model::ComposedElement nested = makeLayer({
        .element
        = model::Composition({ 0, 0, 640, 480 }, { nestedImage }, uuid("C0000000-0000-4000-8000-000000000002")),
        .id = uuid("A0000000-0000-4000-8000-000000000003"),
        .audioLevel = 0.5f,
        .layerIndex = 1,
        .renderingModel = keyframeModel({
            rm::Keyframe::make(
                0, { 50, 40 }, 0, { 1, 1 }, 1, keyframePath, rm::KeyframeRotationStyle::alongPath, 0, 1.5f),
            rm::Keyframe::make(90, { 50, 40 }, 0, { 1, 1 }, 1, {}, rm::KeyframeRotationStyle::defaultStyle, 0, 1),
        }),
        .startTick = 30,
        .trimTick = 15,
    });

    model::ComposedElement drawing = makeLayer({
        .element = model::DrawingSequence(uuid("E0000000-0000-4000-8000-000000000003"),
            { model::Drawing(uuid("D0000000-0000-4000-8000-000000000001"), { 0, 0, 100, 80 }, std::nullopt, 0),
                model::Drawing(uuid("D0000000-0000-4000-8000-000000000002"), { 5, 5, 90, 70 }, std::nullopt, 0) },
            12, QStringLiteral("doodle-3"), geometry::Offset { 2, 0 }),
        .id = uuid("A0000000-0000-4000-8000-000000000004"),
        .layerIndex = 2,
        .renderingModel = segmentedModel({ 50, 40 }, true, { node(0, { 100, 100 }) }),
    });

    model::ComposedElement pdf = makeLayer({
        .element = model::PDFElement(uuid("E0000000-0000-4000-8000-000000000004"), { 0, 0, 612, 792 }, 3,
            std::vector<model::PDFPageTick> { { 0, 0 }, { 120, 2 } }),
        .id = uuid("A0000000-0000-4000-8000-000000000005"),
        .layerIndex = 3,
        .renderingModel = segmentedModel({ 306, 396 }, false, {}),
    });

    model::FontAtlas atlas;
    atlas.glyphDescriptorMap.emplace(36, model::GlyphDescriptor { { 0, 0 }, { 0.25, 0.5 } });
    atlas.fontSize = 64;
    atlas.margin = 4;
    atlas.textureWidth = 1024;
    atlas.textureHeight = 512;
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(48);
    model::ComposedElement text = makeLayer({
        .element = model::TextElement(uuid("E0000000-0000-4000-8000-000000000005"), model::TextAlignment::center,
            rgba(0.25, 0.25, 0.25, 0.5), atlas, font, { 0, 0, 400, 120 }, 8, QStringLiteral("Hello, beach"),
            rgba(1, 1, 1, 1)),
        .id = uuid("A0000000-0000-4000-8000-000000000006"),
        .layerIndex = 4,
        .renderingModel = segmentedModel({ 200, 60 }, false, {}),
    });

    model::ComposedElement video = makeLayer({
        .element = model::VideoElement(
            uuid("E0000000-0000-4000-8000-000000000006"), { 0, 0, 1920, 1080 }, 12.5, QTransform(0, 1, -1, 0, 1080, 0)),
        .id = uuid("A0000000-0000-4000-8000-000000000007"),
        .audioLevel = 0.8f,
        .isPersonSegmentationEnabled = true,
        .layerIndex = 5,
        .renderingModel = segmentedModel({ 960, 540 }, false, { node(0, { 960, 540 }), node(750, { 960, 540 }) }),
        .startTick = 60,
    });

    model::Composition composition({ 0, 0, 1920, 1080 }, { camera, nested, drawing, pdf, text, video },
        uuid("C0000000-0000-4000-8000-000000000001"), QStringLiteral("prop-7"));
    return model::CompositionDocument(composition, model::AspectRatio::ar16x9, model::CameraDevice::wideAngleCamera,
        model::CameraPosition::back, model::CaptureType::video, QStringLiteral("Beach Day"), model::GifFrameRate::cs8,
        model::ImageFormat::png, 0.85, false, true, 12, model::Orientation::landscape, model::OutputResolution::high,
        9007199254740993LL, nested, 1, QStringLiteral("beach,sun"), QStringLiteral("Beach Day"),
        model::VideoCameraResolution::res1080p, model::VideoFileFormat::mp4, { 960, 540 }, 0.75);
}

std::vector<model::DrawingElementWrapper> expectedFirstDrawingElements()
{
    model::Path outline { { model::Node { { 0, 0 }, {}, {} },
                              model::Node { { 60, 0 }, { { 40, -10 } }, { { 80, 10 } } },
                              model::Node { { 120, 90 }, { { 120, 45.5f } }, {} } },
        true };
    model::Path stroke { { model::Node { { 1.5f, 2.5f }, {}, {} }, model::Node { { 3, 4 }, {}, {} } }, false };
    model::Symbol group { { model::DrawingElementWrapper(model::Shape { { stroke }, model::Color::clear(), {} }),
        model::DrawingElementWrapper(model::Symbol {}) } };
    return { model::DrawingElementWrapper(
                 model::Shape { { outline }, model::Color::solid(rgba(0.75, 0.5, 0.25, 1)), {} }),
        model::DrawingElementWrapper(group) };
}

model::DrawingSequenceDocument expectedDrawingSequenceDocument()
{
    model::DrawingSequence sequence(uuid("E0000000-0000-4000-8000-000000000010"),
        { model::Drawing(
              uuid("D0000000-0000-4000-8000-000000000010"), { 0, 0, 120, 90 }, expectedFirstDrawingElements(), 0),
            model::Drawing(uuid("D0000000-0000-4000-8000-000000000011"), { 0, 0, 0, 0 },
                std::vector<model::DrawingElementWrapper> {}, 0) },
        8, std::nullopt, geometry::Offset { 0, 0 });
    model::GradientColor gradient { { { rgba(1, 0, 0, 1), 0 }, { rgba(0, 0.5, 1, 1), 1 } }, { 0, 0 }, { 100, 0 } };
    return model::DrawingSequenceDocument(sequence, 12, 24.5f, model::Color::gradient(gradient), 0.5f, 0.4f, 6, 0.75f,
        1, 2, model::ImageFormat::jpeg, 0.9, true, false, 0.6f, 5, 1, std::set<std::int64_t> { 0, 1, 2, 5 },
        std::vector<std::vector<std::int64_t>> { { 0, 1 }, { 2, 0, 3 } }, model::DrawingToolType::brush,
        QStringLiteral("doodle"), QStringLiteral("Sketch"), model::VideoFileFormat::mov, { 512, 384 }, 1.5);
}

TEST(GoldenFixture, CompositionDocumentReadsToTheWrittenValues)
{
    RecordingDispatch dispatch;
    const auto document = decode<model::CompositionDocument>(fixture("composition_document.json"), dispatch);
    const model::CompositionDocument expected = expectedCompositionDocument();

    EXPECT_TRUE(document == expected);
    EXPECT_EQ(document.maxLayerCount, 12);
    EXPECT_EQ(document.playheadTick, 9007199254740993LL);
    ASSERT_EQ(document.composition.composedElements.size(), 6u);
    // Every kind, in the order the file gives; both motion models.
    const auto& layers = document.composition.composedElements;
    const model::ComposableElementWrapper::Kind kinds[]
        = { model::ComposableElementWrapper::Kind::cameraElement, model::ComposableElementWrapper::Kind::composition,
              model::ComposableElementWrapper::Kind::drawingSequence, model::ComposableElementWrapper::Kind::pdfElement,
              model::ComposableElementWrapper::Kind::textElement, model::ComposableElementWrapper::Kind::videoElement };
    for (std::size_t index = 0; index < layers.size(); ++index) {
        EXPECT_EQ(layers[index].element.kind(), kinds[index]) << index;
        ASSERT_NE(layers[index].worker, nullptr);
        EXPECT_EQ(dynamic_cast<const RecordingWorker&>(*layers[index].worker).kind, kinds[index]);
    }
    EXPECT_EQ(layers[1].renderingModel->type(), model::RenderingModelType::keyframe);
    EXPECT_EQ(layers[0].renderingModel->type(), model::RenderingModelType::segmented);
    EXPECT_EQ(layers[1].element.composition()->composedElements.front().element.kind(),
        model::ComposableElementWrapper::Kind::imageElement);
    // One worker per layer, the nested composition's own layer included.
    EXPECT_EQ(dispatch.madeCount, 7);
    EXPECT_EQ(dynamic_cast<const RecordingWorker&>(*layers[0].worker).personSegmentation, true);
    EXPECT_EQ(dynamic_cast<const RecordingWorker&>(*layers[5].worker).personSegmentation, true);
}

TEST(GoldenFixture, DrawingSequenceDocumentReadsToTheWrittenValues)
{
    const auto document = decode<model::DrawingSequenceDocument>(fixture("drawing_sequence_document.json"));
    const model::DrawingSequenceDocument expected = expectedDrawingSequenceDocument();

    EXPECT_TRUE(document == expected);
    EXPECT_EQ(document.ghostAfter, 1);
    EXPECT_EQ(document.ghostBefore, 2);
    // Drawing equality leaves the elements out; compare them on their own.
    ASSERT_EQ(document.drawingSequence.drawings.size(), 2u);
    EXPECT_EQ(document.drawingSequence.drawings[0].elements, expectedFirstDrawingElements());
    ASSERT_TRUE(document.drawingSequence.drawings[1].elements.has_value());
    EXPECT_TRUE(document.drawingSequence.drawings[1].elements->empty());
}

TEST(GoldenFixture, CloudElementDocumentReadsToTheWrittenValues)
{
    const auto document = decode<model::CloudKitElementDocument>(fixture("cloud_element_document.json"));

    const std::map<QUuid, QString> assets { { uuid("E0000000-0000-4000-8000-000000000021"),
                                                QStringLiteral("image-21.png") },
        { uuid("E0000000-0000-4000-8000-000000000022"), QStringLiteral("video-22.mov") } };
    EXPECT_EQ(document.assetMap, assets);
    const auto* held
        = dynamic_cast<const model::ElementDocumentValue<model::CompositionDocument>*>(document.elementDocument.get());
    ASSERT_NE(held, nullptr);
    const model::CompositionDocument& composition = held->document();
    EXPECT_EQ(composition.cameraDevice, model::CameraDevice::ultraWideCamera);
    EXPECT_EQ(composition.gifFrameRate, model::GifFrameRate::cs100);
    EXPECT_FALSE(composition.aspectRatio.has_value());
    EXPECT_FALSE(composition.title.has_value());
    EXPECT_FALSE(composition.selectedComposedElement.has_value());
    ASSERT_EQ(composition.composition.composedElements.size(), 2u);
    EXPECT_EQ(composition.composition.composedElements[0].element.imageElement()->id(),
        uuid("E0000000-0000-4000-8000-000000000021"));
    EXPECT_EQ(composition.composition.composedElements[1].element.videoElement()->duration, 3);
    // The duration follows the layers: the video layer's motion ends at tick 180.
    EXPECT_EQ(composition.composition.duration, 180);
}

TEST(GoldenFixture, WriterGivesEachFixtureBackByteForByte)
{
    const UserInfo withDrawingData { { encodeDrawingDataKey, true } };
    EXPECT_EQ(encode(decode<model::CompositionDocument>(fixture("composition_document.json"))),
        sortedFixture("composition_document.json"));
    EXPECT_EQ(
        encode(decode<model::DrawingSequenceDocument>(fixture("drawing_sequence_document.json")), withDrawingData),
        sortedFixture("drawing_sequence_document.json"));
    EXPECT_EQ(encode(decode<model::CloudKitElementDocument>(fixture("cloud_element_document.json"))),
        sortedFixture("cloud_element_document.json"));
}

} // namespace
} // namespace codable::testing
