#include "DictionaryTestSupport.hpp"

#include "ValueForms.hpp"

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/DocumentDictionary.hpp>

namespace dictionary_representable::testing {
namespace {

using archive::ArchiveObject;

model::DrawingSequenceDocument drawingDocument(model::Color fill)
{
    return model::DrawingSequenceDocument(sampleDrawingSequence(2), 12.5f, 30, std::move(fill), 0.25f, 0.5f, 6, 0.75f,
        2, 1, model::ImageFormat::png, 0.8, true, false, 0.4f, 5, 1, std::set<std::int64_t> { 0 },
        std::vector<model::DrawingSequenceDocument::NodeAddress> { { 0, 1 } }, model::DrawingToolType::flower,
        QStringLiteral("tag"), QStringLiteral("Title"), model::VideoFileFormat::hevc, QPointF(100, 50), 1.5);
}

model::GradientColor sampleGradient()
{
    return model::GradientColor { { { rgba(1, 0, 0, 1), 0 }, { rgba(0, 0, 1, 1), 1 } }, QPointF(0, 0), QPointF(1, 1) };
}

TEST(DrawingSequenceDocumentDictionary, ReadsBackEqualWithoutSelectionAndWithFreshIdentifiers)
{
    const model::DrawingSequenceDocument document = drawingDocument(model::Color::solid(rgba(0.5, 0.25, 1, 1)));
    IdMap idMap;
    const model::DrawingSequenceDocument read
        = drawingSequenceDocumentFromDictionary(throughArchive(dictionary(document)), idMap);
    EXPECT_EQ(read.selectedElementIndexSet, std::nullopt);
    EXPECT_EQ(read.selectedNodeAddresses, std::nullopt);
    EXPECT_NE(read.persistentStoreId(), document.persistentStoreId());
    EXPECT_TRUE(read.persistentStoreId()->isEmpty());
    EXPECT_EQ(idMap.size(), 3U);
    EXPECT_EQ(idMap.at(read.drawingSequence.id()), document.drawingSequence.id());
    EXPECT_EQ(read.ghostAfter, document.ghostAfter);
    EXPECT_EQ(read.ghostBefore, document.ghostBefore);
    // Equal in every written field once the unwritten selection and the fresh identifiers are set aside.
    model::DrawingSequenceDocument expected = document;
    expected.selectedElementIndexSet = std::nullopt;
    expected.selectedNodeAddresses = std::nullopt;
    expected.drawingSequence = read.drawingSequence;
    EXPECT_TRUE(read == expected);
}

TEST(DrawingSequenceDocumentDictionary, ExactlyOneFillKeyIsWrittenAndReadBack)
{
    const struct {
        const char* key;
        model::Color fill;
    } cases[] {
        { "solidFillColor", model::Color::solid(rgba(0, 1, 0, 1)) },
        { "gradientFillColor", model::Color::gradient(sampleGradient()) },
        { "clearFillColor", model::Color::clear() },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.key);
        const Dictionary written = dictionary(drawingDocument(entry.fill));
        int fillKeys = 0;
        for (const char* key : { "solidFillColor", "gradientFillColor", "clearFillColor" }) {
            fillKeys += written.find(QString::fromLatin1(key)) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(fillKeys, 1);
        EXPECT_NE(written.find(QString::fromLatin1(entry.key)), nullptr);
        IdMap idMap;
        EXPECT_TRUE(drawingSequenceDocumentFromDictionary(throughArchive(written), idMap).fillColor == entry.fill);
    }
}

TEST(DrawingSequenceDocumentDictionary, FillColorPrecedenceAndFailures)
{
    const Dictionary solid = dictionary(drawingDocument(model::Color::solid(rgba(1, 0, 0, 1))));
    const Dictionary noFill = without(solid, u"solidFillColor");
    IdMap idMap;
    const Dictionary solidAndClear = with(solid, QStringLiteral("clearFillColor"), ArchiveObject::boolean(true));
    EXPECT_EQ(drawingSequenceDocumentFromDictionary(solidAndClear, idMap).fillColor.kind(), model::Color::Case::solid);
    for (const Dictionary& broken : {
             with(noFill, QStringLiteral("clearFillColor"), ArchiveObject::boolean(false)),
             with(noFill, QStringLiteral("gradientFillColor"), ArchiveObject::dictionary({})),
             with(noFill, QStringLiteral("clearFillColor"), ArchiveObject::integer(1)),
         }) {
        EXPECT_EQ(errorOf<DrawingSequenceDocumentDictionaryError>(
                      [&] { std::ignore = drawingSequenceDocumentFromDictionary(broken, idMap); }),
            DrawingSequenceDocumentDictionaryError::nilFillColor);
    }
}

TEST(DrawingSequenceDocumentDictionary, KeysAreCheckedInReadingOrder)
{
    using E = DrawingSequenceDocumentDictionaryError;
    const Dictionary written = dictionary(drawingDocument(model::Color::clear()));
    const struct {
        const char* name;
        Dictionary dictionary;
        std::optional<E> error;
    } cases[] {
        { "no drawingSequence and no brushSize", without(without(written, u"drawingSequence"), u"brushSize"),
            E::nilDrawingSequence },
        { "no brushSize and no viewCenter", without(without(written, u"brushSize"), u"viewCenter"), E::nilViewCenter },
        { "viewScale as an integer", with(written, QStringLiteral("viewScale"), ArchiveObject::integer(2)),
            E::nilViewScale },
        { "viewScale past the pinch's bound", with(written, QStringLiteral("viewScale"), ArchiveObject::real(1e6)),
            E::nilViewScale },
        { "viewScale 0", with(written, QStringLiteral("viewScale"), ArchiveObject::real(0)), E::nilViewScale },
        { "viewScale at the pinch's bound",
            with(written, QStringLiteral("viewScale"),
                ArchiveObject::real(model::DrawingSequenceDocument::largestViewScale)),
            std::nullopt },
        { "no polygon points", without(written, u"polygonNumberOfPoints"), E::nilPolygonNumberOfPoints },
        { "no pressure and no locked", without(without(written, u"isPressureEnabled"), u"locked"),
            E::nilPressureEnabled },
        { "tool code unknown",
            with(written, QStringLiteral("selectedTool"), ArchiveObject::string(QStringLiteral("xx"))),
            E::unknownSelectedTool },
        { "tool as an integer", with(written, QStringLiteral("selectedTool"), ArchiveObject::integer(2)),
            E::nilSelectedToolString },
        { "no fill and no viewCenter", without(without(written, u"clearFillColor"), u"viewCenter"), E::nilFillColor },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        IdMap idMap;
        EXPECT_EQ(errorOf<E>([&] { std::ignore = drawingSequenceDocumentFromDictionary(entry.dictionary, idMap); }),
            entry.error);
    }
    // The sequence's own errors come before any of the document's keys.
    const Dictionary badSequence = changingNested(without(written, u"viewCenter"), u"drawingSequence",
        [](Dictionary sequence) { return without(std::move(sequence), u"stride"); });
    IdMap idMap;
    EXPECT_EQ(errorOf<DrawingSequenceDictionaryError>(
                  [&] { std::ignore = drawingSequenceDocumentFromDictionary(badSequence, idMap); }),
        DrawingSequenceDictionaryError::nilStride);
}

TEST(DrawingSequenceDocumentDictionary, OptionalKeysDefault)
{
    Dictionary written = dictionary(drawingDocument(model::Color::clear()));
    for (const char16_t* key : { u"selectedDrawingIndex", u"imageFormat", u"imageQuality", u"tags", u"title" }) {
        written = without(written, key);
    }
    written = with(written, QStringLiteral("videoFormat"), ArchiveObject::string(QStringLiteral("avi")));
    IdMap idMap;
    const model::DrawingSequenceDocument read = drawingSequenceDocumentFromDictionary(written, idMap);
    EXPECT_EQ(read.selectedDrawingIndex, 0);
    EXPECT_EQ(read.imageFormat, std::nullopt);
    EXPECT_EQ(read.imageQuality, std::nullopt);
    EXPECT_EQ(read.tags, std::nullopt);
    EXPECT_EQ(read.title, std::nullopt);
    EXPECT_EQ(read.videoFileFormat, std::nullopt);
    EXPECT_EQ(read.selectedTool, model::DrawingToolType::flower);
}

model::CompositionDocument compositionDocument(std::optional<model::ComposedElement> selected, bool withOptionals)
{
    const model::ComposedElement first = makeLayer({ .layerIndex = 0 });
    const model::ComposedElement second = makeLayer({ .layerIndex = 1, .renderingModel = keyframeModel() });
    model::Composition composition(QRectF(0, 0, 1920, 1080), { first, second }, QUuid::createUuid());
    if (selected && selected->layerIndex >= 0) {
        selected = composition.composedElements[static_cast<std::size_t>(selected->layerIndex)];
    }
    return model::CompositionDocument(std::move(composition),
        withOptionals ? std::optional(model::AspectRatio::ar8x5) : std::nullopt, model::CameraDevice::ultraWideCamera,
        model::CameraPosition::back, model::CaptureType::gif,
        withOptionals ? std::optional(QStringLiteral("file.mov")) : std::nullopt, model::GifFrameRate::cs20,
        withOptionals ? std::optional(model::ImageFormat::jpeg) : std::nullopt,
        withOptionals ? std::optional(0.5) : std::nullopt, true, true, 6, model::Orientation::portrait,
        model::OutputResolution::medium, 240, std::move(selected), 1,
        withOptionals ? std::optional(QStringLiteral("a b")) : std::nullopt,
        withOptionals ? std::optional(QStringLiteral("Project")) : std::nullopt,
        withOptionals ? std::optional(model::VideoCameraResolution::res720p) : std::nullopt,
        withOptionals ? std::optional(model::VideoFileFormat::mp4) : std::nullopt, QPointF(960, 540), 0.5);
}

model::ComposedElement selecting(std::int64_t layerIndex)
{
    return makeLayer({ .layerIndex = layerIndex });
}

TEST(CompositionDocumentDictionary, ReadsBackEqualWithFreshIdentifiers)
{
    Sandbox sandbox;
    const model::CompositionDocument document = compositionDocument(selecting(1), true);
    const Dictionary written = dictionary(document);
    EXPECT_EQ(forms::integer(written, u"selectedComposedElementIndex"), 1);
    IdMap idMap;
    const model::CompositionDocument read
        = compositionDocumentFromDictionary(throughArchive(written), idMap, sandbox.services());
    EXPECT_TRUE(read.persistentStoreId()->isEmpty());
    EXPECT_EQ(idMap.size(), 5U);
    EXPECT_EQ(idMap.at(read.composition.id()), document.composition.id());
    ASSERT_TRUE(read.selectedComposedElement);
    EXPECT_TRUE(*read.selectedComposedElement == read.composition.composedElements[1]);
    model::CompositionDocument expected = document;
    expected.composition = read.composition;
    expected.selectedComposedElement = read.selectedComposedElement;
    EXPECT_TRUE(read == expected);
    EXPECT_EQ(read.maxLayerCount, 6);
}

TEST(CompositionDocumentDictionary, UnsetOptionalsAreLeftOutAndReadAsNone)
{
    Sandbox sandbox;
    const model::CompositionDocument document = compositionDocument(selecting(-1), false);
    const Dictionary written = dictionary(document);
    for (const char* key : { "aspectRatio", "filename", "imageFormat", "imageQuality", "tags", "title",
             "videoCameraResolution", "videoFormat", "selectedComposedElementIndex" }) {
        EXPECT_EQ(written.find(QString::fromLatin1(key)), nullptr) << key;
    }
    IdMap idMap;
    const model::CompositionDocument read = compositionDocumentFromDictionary(written, idMap, sandbox.services());
    EXPECT_EQ(read.aspectRatio, std::nullopt);
    EXPECT_EQ(read.filename, std::nullopt);
    EXPECT_EQ(read.imageQuality, std::nullopt);
    EXPECT_EQ(read.videoCameraResolution, std::nullopt);
    EXPECT_FALSE(read.selectedComposedElement);
    EXPECT_EQ(read.selectedLayerIndex, 1);
}

TEST(CompositionDocumentDictionary, LegacyVideoResolutionSetsTheThreeResolutions)
{
    Sandbox sandbox;
    const Dictionary written = dictionary(compositionDocument(std::nullopt, true));
    const struct {
        QSizeF size;
        std::optional<model::VideoCameraResolution> camera;
        model::OutputResolution output;
        model::AspectRatio aspect;
    } cases[] {
        { { 3840, 2160 }, model::VideoCameraResolution::res4K, model::OutputResolution::highest,
            model::AspectRatio::ar16x9 },
        { { 1920, 1080 }, model::VideoCameraResolution::res1080p, model::OutputResolution::high,
            model::AspectRatio::ar16x9 },
        { { 1280, 720 }, model::VideoCameraResolution::res720p, model::OutputResolution::medium,
            model::AspectRatio::ar16x9 },
        { { 640, 480 }, model::VideoCameraResolution::resVGA, model::OutputResolution::low, model::AspectRatio::ar4x3 },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.size.width());
        // The other resolution keys beside it are not read.
        const Dictionary legacy
            = with(with(written, QStringLiteral("videoResolution"), ArchiveObject::boxed(entry.size)),
                QStringLiteral("outputResolution"), ArchiveObject::string(QStringLiteral("bogus")));
        IdMap idMap;
        const model::CompositionDocument read
            = compositionDocumentFromDictionary(throughArchive(legacy), idMap, sandbox.services());
        EXPECT_EQ(read.videoCameraResolution, entry.camera);
        EXPECT_EQ(read.outputResolution, entry.output);
        EXPECT_EQ(read.aspectRatio, entry.aspect);
    }
    IdMap idMap;
    const Dictionary illegal
        = with(written, QStringLiteral("videoResolution"), ArchiveObject::boxed(QSizeF(1000, 1000)));
    EXPECT_EQ(errorOf<CompositionDocumentDictionaryError>(
                  [&] { std::ignore = compositionDocumentFromDictionary(illegal, idMap, sandbox.services()); }),
        CompositionDocumentDictionaryError::illegalCameraResolution);
    // Given as text it is no size: "outputResolution" is then required.
    const Dictionary text = with(without(written, u"outputResolution"), QStringLiteral("videoResolution"),
        ArchiveObject::string(QStringLiteral("1920x1080")));
    EXPECT_EQ(errorOf<CompositionDocumentDictionaryError>(
                  [&] { std::ignore = compositionDocumentFromDictionary(text, idMap, sandbox.services()); }),
        CompositionDocumentDictionaryError::nilOutputResolution);
}

TEST(CompositionDocumentDictionary, KeysAreCheckedInReadingOrder)
{
    using E = CompositionDocumentDictionaryError;
    Sandbox sandbox;
    const Dictionary written = dictionary(compositionDocument(std::nullopt, true));
    const Refusal<E> cases[] {
        { "no composition and no viewCenter", without(without(written, u"composition"), u"viewCenter"),
            E::nilComposition },
        { "no viewScale and no locked", without(without(written, u"viewScale"), u"locked"), E::nilViewScale },
        { "viewScale 1e308", with(written, QStringLiteral("viewScale"), ArchiveObject::real(1e308)), E::nilViewScale },
        { "viewScale -5", with(written, QStringLiteral("viewScale"), ArchiveObject::real(-5)), E::nilViewScale },
        { "no playhead", without(written, u"playheadTick"), E::nilPlayheadTick },
        { "no selectedLayerIndex", without(written, u"selectedLayerIndex"), E::nilSelectedLayerIndex },
        { "camera position in another case",
            with(written, QStringLiteral("cameraPosition"), ArchiveObject::string(QStringLiteral("Front"))),
            E::nilCameraPosition },
        { "no locked and no output resolution", without(without(written, u"locked"), u"outputResolution"),
            E::nilLocked },
        { "unknown output resolution",
            with(written, QStringLiteral("outputResolution"), ArchiveObject::string(QStringLiteral("ultra"))),
            E::nilOutputResolution },
        { "selected index equal to the layer count",
            with(written, QStringLiteral("selectedComposedElementIndex"), ArchiveObject::integer(2)),
            E::illegalSelectedComposedElementIndex },
        { "selected index -1",
            with(written, QStringLiteral("selectedComposedElementIndex"), ArchiveObject::integer(-1)),
            E::illegalSelectedComposedElementIndex },
    };
    expectRefusals(cases, [&](const Dictionary& refused) {
        IdMap idMap;
        std::ignore = compositionDocumentFromDictionary(refused, idMap, sandbox.services());
    });
    const Dictionary badComposition = changingNested(without(written, u"viewCenter"), u"composition",
        [](Dictionary composition) { return without(std::move(composition), u"canvasFrame"); });
    IdMap idMap;
    EXPECT_EQ(errorOf<CompositionDictionaryError>(
                  [&] { std::ignore = compositionDocumentFromDictionary(badComposition, idMap, sandbox.services()); }),
        CompositionDictionaryError::nilCanvasFrame);
    // The project's canvas is bounded as well: neither 1e308 by 1e308 nor 0 by 0.
    for (const QRectF& canvas : { QRectF(0, 0, 1e308, 1e308), QRectF(0, 0, 0, 0) }) {
        const Dictionary outOfBounds = changingNested(written, u"composition", [&canvas](Dictionary composition) {
            return with(std::move(composition), QStringLiteral("canvasFrame"), ArchiveObject::boxed(canvas));
        });
        EXPECT_EQ(errorOf<CompositionDictionaryError>(
                      [&] { std::ignore = compositionDocumentFromDictionary(outOfBounds, idMap, sandbox.services()); }),
            CompositionDictionaryError::nilCanvasFrame)
            << canvas.width();
    }
}

TEST(CompositionDocumentDictionary, OptionalSettingsFallBackToTheirDefaults)
{
    Sandbox sandbox;
    Dictionary written = dictionary(compositionDocument(std::nullopt, true));
    for (const char16_t* key : { u"gifFrameRate", u"maxLayerCount", u"tutorial", u"orientation", u"captureType" }) {
        written = without(written, key);
    }
    written = with(written, QStringLiteral("cameraDevice"), ArchiveObject::string(QStringLiteral("periscope")));
    IdMap idMap;
    const model::CompositionDocument read = compositionDocumentFromDictionary(written, idMap, sandbox.services());
    EXPECT_EQ(read.gifFrameRate, model::GifFrameRate::cs8);
    EXPECT_EQ(read.maxLayerCount, 3);
    EXPECT_FALSE(read.isTutorial);
    EXPECT_EQ(read.orientation, model::Orientation::landscape);
    EXPECT_EQ(read.captureType, model::CaptureType::video);
    EXPECT_EQ(read.cameraDevice, model::CameraDevice::wideAngleCamera);

    const struct {
        const char* key;
        ArchiveObject value;
    } unusable[] {
        { "gifFrameRate", ArchiveObject::integer(7) },
        { "orientation", ArchiveObject::string(QStringLiteral("Portrait")) },
    };
    for (const auto& entry : unusable) {
        const model::CompositionDocument changed = compositionDocumentFromDictionary(
            with(written, QString::fromLatin1(entry.key), entry.value), idMap, sandbox.services());
        EXPECT_EQ(changed.gifFrameRate, model::GifFrameRate::cs8);
        EXPECT_EQ(changed.orientation, model::Orientation::landscape);
    }
}

// The archive keeps a dictionary's entries in the order they were added, so that order is part of the stored bytes.
TEST(DocumentDictionary, EntriesAreWrittenInTheStoredOrder)
{
    const auto keysOf = [](const Dictionary& dictionary) {
        QStringList keys;
        for (const auto& [key, value] : dictionary.entries) {
            keys.append(key.asString() != nullptr ? *key.asString() : QStringLiteral("?"));
        }
        return keys;
    };
    const model::DrawingSequenceDocument drawing = drawingDocument(model::Color::solid(rgba(0, 1, 0, 1)));
    const struct {
        const char* name;
        Dictionary dictionary;
        const char* keys;
    } cases[] {
        { "composition document", dictionary(compositionDocument(selecting(1), true)),
            "composition viewCenter viewScale playheadTick selectedLayerIndex cameraDevice cameraPosition captureType "
            "gifFrameRate locked tutorial maxLayerCount orientation outputResolution selectedComposedElementIndex "
            "aspectRatio filename imageFormat imageQuality tags title videoCameraResolution videoFormat" },
        { "bare composition document", dictionary(compositionDocument(selecting(-1), false)),
            "composition viewCenter viewScale playheadTick selectedLayerIndex cameraDevice cameraPosition captureType "
            "gifFrameRate locked tutorial maxLayerCount orientation outputResolution" },
        { "drawing document", dictionary(drawing),
            "brushSize drawingSequence eraserSize flowerInnerCurvePercent flowerInnerRadiusPercent "
            "flowerNumberOfPoints flowerOuterCurvePercent ghostAfter ghostBefore isPressureEnabled locked "
            "polygonInnerRadiusPercent polygonNumberOfPoints selectedDrawingIndex selectedTool viewCenter viewScale "
            "solidFillColor imageFormat imageQuality tags title videoFormat" },
        { "composition",
            dictionary(model::Composition(QRectF(0, 0, 10, 10), {}, QUuid::createUuid(), QStringLiteral("guid"))),
            "canvasFrame composedElements uuid type propGuid" },
        { "drawing sequence", dictionary(drawing.drawingSequence),
            "framesPerSecond stride uuid type drawings propGuid" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(keysOf(entry.dictionary).join(QLatin1Char(' ')), QLatin1String(entry.keys));
    }
}

} // namespace
} // namespace dictionary_representable::testing
