#include "DictionaryTestSupport.hpp"

#include "ValueForms.hpp"

#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <Model/MaskFiles.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>

#include <RenderingModel/MotionDictionaryErrors.hpp>

#include <QFile>
#include <QFileInfo>

#include <set>

namespace dictionary_representable::testing {
namespace {

using archive::ArchiveObject;

common::ChromaFilter sampleFilter()
{
    return common::ChromaFilter(true, rgba(0, 1, 0, 1), rgba(0, 0, 0, 0), 0.4f, 0.1f);
}

model::ComposedElement fullLayer()
{
    return makeLayer({
        .element = model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 1920, 1080), 300, QTransform()),
        .chromaFilter = sampleFilter(),
        .cropInsets = platform::geometry::EdgeInsets { 0.1, 0.2, 0.05, 0 },
        .isPersonSegmentationEnabled = true,
        .renderingModel = keyframeModel(),
        .toolDocument = model::ToolDocument { model::CropDocument { false }, std::nullopt },
    });
}

TEST(LayerDictionary, LayerReadsBackEqualApartFromIdentifiersWithAFreshWorker)
{
    Sandbox sandbox;
    const model::ComposedElement layer = fullLayer();
    IdMap idMap;
    const model::ComposedElement read
        = composedElementFromDictionary(throughArchive(dictionary(layer)), idMap, sandbox.services());
    EXPECT_NE(read.id, layer.id);
    EXPECT_NE(read.element.id(), layer.element.id());
    EXPECT_EQ(idMap, (IdMap { { read.element.id(), layer.element.id() }, { read.id, layer.id } }));
    EXPECT_TRUE(read.persistentStoreId()->isEmpty());
    EXPECT_EQ(read.audioLevel, layer.audioLevel);
    EXPECT_EQ(read.chromaFilter, layer.chromaFilter);
    EXPECT_EQ(read.cropInsets, layer.cropInsets);
    EXPECT_EQ(read.layerIndex, layer.layerIndex);
    EXPECT_EQ(read.startTick, layer.startTick);
    EXPECT_EQ(read.trimTick, layer.trimTick);
    EXPECT_EQ(read.toolDocument, layer.toolDocument);
    EXPECT_TRUE(read.renderingModel->isEqual(*layer.renderingModel));
    EXPECT_EQ(read.maskLoadable, nullptr);
    ASSERT_NE(read.worker, nullptr);
    EXPECT_EQ(dynamic_cast<const RecordingWorker&>(*read.worker).personSegmentation, true);
}

TEST(LayerDictionary, OptionalPartsAreLeftOutAndReadAsAbsent)
{
    Sandbox sandbox;
    const model::ComposedElement layer = makeLayer({});
    const Dictionary written = dictionary(layer);
    for (const char* key : { "chromaFilter", "cropInsets", "toolDocument" }) {
        EXPECT_EQ(written.find(QString::fromLatin1(key)), nullptr) << key;
    }
    IdMap idMap;
    const model::ComposedElement read
        = composedElementFromDictionary(without(written, u"isPersonSegmentationEnabled"), idMap, sandbox.services());
    EXPECT_EQ(read.chromaFilter, std::nullopt);
    EXPECT_EQ(read.cropInsets, std::nullopt);
    EXPECT_EQ(read.toolDocument, std::nullopt);
    EXPECT_FALSE(read.isPersonSegmentationEnabled);
    EXPECT_TRUE(read.renderingModel->isEqual(*layer.renderingModel));
}

TEST(LayerDictionary, LayerErrorsFollowTheReadingOrder)
{
    using E = ComposedElementDictionaryError;
    Sandbox sandbox;
    const Dictionary written = dictionary(fullLayer());
    const auto renderingModelWith = [&](std::optional<ArchiveObject> type) {
        return changingNested(written, u"renderingModel", [&](Dictionary model) {
            return type ? with(std::move(model), QStringLiteral("t"), *type) : without(std::move(model), u"t");
        });
    };
    const auto elementType = [&](const QString& type) {
        return changingNested(written, u"element", [&](Dictionary element) {
            return with(std::move(element), QStringLiteral("type"), ArchiveObject::string(type));
        });
    };
    const Refusal<E> cases[] {
        { "no startTick and no uuid", without(without(written, u"startTick"), u"uuid"), E::nilStartTick },
        { "no layerIndex and no trimTick", without(without(written, u"layerIndex"), u"trimTick"), E::nilLayerIndex },
        { "trimTick as a real", with(written, QStringLiteral("trimTick"), ArchiveObject::real(5)), E::nilTrimTick },
        { "audioLevel as an integer", with(written, QStringLiteral("audioLevel"), ArchiveObject::integer(1)),
            E::nilAudioLevel },
        { "isMasked as an integer", with(written, QStringLiteral("isMasked"), ArchiveObject::integer(0)),
            E::nilIsMasked },
        { "uuid not an identifier",
            with(written, QStringLiteral("uuid"), ArchiveObject::string(QStringLiteral("nope"))), E::nilUUID },
        { "no renderingModel and no element", without(without(written, u"renderingModel"), u"element"),
            E::nilRenderingModel },
        { "motion type unknown", renderingModelWith(ArchiveObject::string(QStringLiteral("bezier"))),
            E::nilRenderingModelType },
        { "motion type missing", renderingModelWith(std::nullopt), E::nilRenderingModelType },
        { "element a string", with(written, QStringLiteral("element"), ArchiveObject::string(QStringLiteral("video"))),
            E::nilElement },
        { "element type in another letter case", elementType(QStringLiteral("VideoElement")), E::nilElementType },
        { "element type unknown", elementType(QStringLiteral("audioElement")), E::nilElementType },
    };
    expectRefusals(cases, [&](const Dictionary& refused) {
        IdMap idMap;
        std::ignore = composedElementFromDictionary(refused, idMap, sandbox.services());
    });
}

TEST(LayerDictionary, NestedReadersErrorsPassThroughUnchanged)
{
    Sandbox sandbox;
    const Dictionary written = dictionary(fullLayer());
    IdMap idMap;
    const Dictionary badFilter = changingNested(
        written, u"chromaFilter", [](Dictionary filter) { return without(std::move(filter), u"enabled"); });
    EXPECT_EQ(errorOf<common::ChromaFilterError>(
                  [&] { std::ignore = composedElementFromDictionary(badFilter, idMap, sandbox.services()); }),
        common::ChromaFilterError::nilEnabled);
    const Dictionary badElement = changingNested(
        written, u"element", [](Dictionary element) { return without(std::move(element), u"bounds"); });
    EXPECT_EQ(errorOf<VideoElementDictionaryError>(
                  [&] { std::ignore = composedElementFromDictionary(badElement, idMap, sandbox.services()); }),
        VideoElementDictionaryError::nilBounds);
    const Dictionary badMotion
        = changingNested(written, u"renderingModel", [](Dictionary model) { return without(std::move(model), u"k"); });
    EXPECT_EQ(errorOf<rendering_model::KeyframeRenderingModelDictionaryError>(
                  [&] { std::ignore = composedElementFromDictionary(badMotion, idMap, sandbox.services()); }),
        rendering_model::KeyframeRenderingModelDictionaryError::nilKeyframes);
}

TEST(LayerDictionary, ExtraKeysAreIgnored)
{
    Sandbox sandbox;
    const Dictionary written = with(dictionary(makeLayer({})), QStringLiteral("dataLocator"),
        ArchiveObject::dictionary(dictionary(model::DataLocator::resourceName(QStringLiteral("x.png")))));
    IdMap idMap;
    EXPECT_NO_THROW(std::ignore = composedElementFromDictionary(written, idMap, sandbox.services()));
}

TEST(CompositionDictionary, NestedCompositionFillsTheIdMapWithEveryValue)
{
    Sandbox sandbox;
    const model::DrawingSequence sequence = sampleDrawingSequence(2);
    const model::ComposedElement drawingLayer = makeLayer({ .element = sequence });
    const model::Composition inner(QRectF(0, 0, 320, 240), { drawingLayer }, QUuid::createUuid());
    const model::ComposedElement innerLayer = makeLayer({ .element = inner, .layerIndex = 2 });
    const model::ComposedElement cameraLayer = makeLayer({ .element = model::CameraElement(QUuid::createUuid()) });
    const model::Composition outer(
        QRectF(0, 0, 1280, 720), { cameraLayer, innerLayer }, QUuid::createUuid(), QStringLiteral("guid-1"));

    IdMap idMap;
    const model::Composition read
        = compositionFromDictionary(throughArchive(dictionary(outer)), idMap, sandbox.services());
    // Outer composition, two layers, camera, inner composition, its layer, the sequence and its two drawings.
    EXPECT_EQ(idMap.size(), 9U);
    std::set<QUuid> olds;
    for (const auto& [fresh, old] : idMap) {
        olds.insert(old);
    }
    const std::set<QUuid> expected { outer.id(), cameraLayer.id, cameraLayer.element.id(), innerLayer.id, inner.id(),
        drawingLayer.id, sequence.id(), sequence.drawings[0].id, sequence.drawings[1].id };
    EXPECT_EQ(olds, expected);
    EXPECT_EQ(idMap.at(read.id()), outer.id());
    EXPECT_EQ(read.propGuid, outer.propGuid);
    EXPECT_EQ(read.canvasFrame, outer.canvasFrame);
    ASSERT_EQ(read.composedElements.size(), 2U);
    const model::Composition* readInner = read.composedElements[1].element.composition();
    ASSERT_NE(readInner, nullptr);
    ASSERT_EQ(readInner->composedElements.size(), 1U);
    EXPECT_EQ(idMap.at(readInner->composedElements[0].element.id()), sequence.id());
}

TEST(CompositionDictionary, ErrorsAndEmptyLayerList)
{
    using E = CompositionDictionaryError;
    Sandbox sandbox;
    const model::Composition empty(QRectF(0, 0, 10, 10), {}, QUuid::createUuid());
    IdMap idMap;
    EXPECT_TRUE(compositionFromDictionary(dictionary(empty), idMap, sandbox.services()).composedElements.empty());

    const Dictionary written = dictionary(empty);
    const Refusal<E> cases[] {
        { "drawing sequence type",
            with(written, QStringLiteral("type"), ArchiveObject::string(QStringLiteral("drawingSequence"))),
            E::incorrectType },
        { "no canvasFrame and no uuid", without(without(written, u"canvasFrame"), u"uuid"), E::nilCanvasFrame },
        { "no uuid and no layers", without(without(written, u"uuid"), u"composedElements"), E::nilUUID },
        { "layers as a string",
            with(written, QStringLiteral("composedElements"), ArchiveObject::string(QStringLiteral("x"))),
            E::nilComposedElements },
    };
    expectRefusals(cases, [&](const Dictionary& refused) {
        std::ignore = compositionFromDictionary(refused, idMap, sandbox.services());
    });
    // A nested composition's canvas may be empty: drawing-product groups have none. Only a project's is bounded.
    const Dictionary emptyCanvas
        = with(written, QStringLiteral("canvasFrame"), ArchiveObject::boxed(QRectF(0, 0, 0, 0)));
    EXPECT_EQ(compositionFromDictionary(emptyCanvas, idMap, sandbox.services()).canvasFrame, QRectF(0, 0, 0, 0));
}

TEST(CompositionDictionary, FailingSecondLayerKeepsTheFirstLayersEntries)
{
    Sandbox sandbox;
    const model::ComposedElement first = makeLayer({});
    const model::ComposedElement second = makeLayer({ .layerIndex = 2 });
    const model::Composition composition(QRectF(0, 0, 10, 10), { first, second }, QUuid::createUuid());
    const Dictionary written = withoutInArray(dictionary(composition), u"composedElements", 1, u"trimTick");
    IdMap idMap;
    EXPECT_EQ(errorOf<ComposedElementDictionaryError>(
                  [&] { std::ignore = compositionFromDictionary(written, idMap, sandbox.services()); }),
        ComposedElementDictionaryError::nilTrimTick);
    std::set<QUuid> olds;
    for (const auto& [fresh, old] : idMap) {
        olds.insert(old);
    }
    EXPECT_EQ(olds, (std::set<QUuid> { first.id, first.element.id() }));
}

// A pasted or imported masked layer owns a copy of the mask it was written with, under its fresh identifier.
TEST(LayerMasks, MaskedLayerGetsItsOwnCopyOfTheMaskFile)
{
    Sandbox sandbox;
    model::ComposedElement layer = makeLayer({});
    sandbox.writeMask(layer.id, QSize(64, 32), 200);
    layer.maskLoadable = model::MaskLoadable::create(QUrl::fromLocalFile(sandbox.maskPath(layer.id)), layer.id);
    const Dictionary written = dictionary(layer);
    EXPECT_EQ(forms::boolean(written, u"isMasked"), true);

    IdMap idMap;
    const model::ComposedElement read = composedElementFromDictionary(written, idMap, sandbox.services());
    ASSERT_NE(read.maskLoadable, nullptr);
    EXPECT_EQ(read.maskLoadable->id(), read.id);
    // The mask shows a snapshot of the stored file, which a later save may replace.
    EXPECT_NE(read.maskLoadable->url().toLocalFile(), sandbox.maskPath(read.id));
    EXPECT_TRUE(model::isSameFile(read.maskLoadable->url().toLocalFile(), sandbox.maskPath(layer.id)));
    EXPECT_EQ(read.maskLoadable->maskSize(), QSizeF(64, 32));
    EXPECT_EQ(read.maskLoadable->loadStatus(), model::LoadStatus::notLoaded);

    QFile original(sandbox.maskPath(layer.id));
    QFile copy(sandbox.maskPath(read.id));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
    // Deleting the source layer's mask leaves the copy's alone.
    ASSERT_TRUE(QFile::remove(sandbox.maskPath(layer.id)));
    EXPECT_TRUE(QFile::exists(sandbox.maskPath(read.id)));
    EXPECT_EQ(sandbox.maskFiles().size(), 1);
}

// A reader that brings the mask files itself gets a mask naming the fresh layer's file and no copy of the local one.
TEST(LayerMasks, WithoutLocalMaskCopiesTheMaskNamesTheFreshFileOnly)
{
    Sandbox sandbox;
    model::ComposedElement layer = makeLayer({});
    sandbox.writeMask(layer.id, QSize(64, 32), 200);
    layer.maskLoadable = model::MaskLoadable::create(QUrl::fromLocalFile(sandbox.maskPath(layer.id)), layer.id);
    LayerReadingServices services = sandbox.services();
    services.copiesLocalMasks = false;
    IdMap idMap;
    const model::ComposedElement read = composedElementFromDictionary(dictionary(layer), idMap, services);
    ASSERT_NE(read.maskLoadable, nullptr);
    EXPECT_EQ(read.maskLoadable->url().toLocalFile(), sandbox.maskPath(read.id));
    EXPECT_EQ(sandbox.maskFiles(), QStringList { QFileInfo(sandbox.maskPath(layer.id)).fileName() });
}

TEST(LayerMasks, UnmaskedLayerHasNoMaskAndMissingSourceCopiesNothing)
{
    Sandbox sandbox;
    model::ComposedElement layer = makeLayer({});
    IdMap idMap;
    EXPECT_EQ(composedElementFromDictionary(dictionary(layer), idMap, sandbox.services()).maskLoadable, nullptr);

    const Dictionary masked = with(dictionary(layer), QStringLiteral("isMasked"), ArchiveObject::boolean(true));
    const model::ComposedElement read = composedElementFromDictionary(masked, idMap, sandbox.services());
    ASSERT_NE(read.maskLoadable, nullptr);
    EXPECT_EQ(read.maskLoadable->url().toLocalFile(), sandbox.maskPath(read.id));
    EXPECT_TRUE(sandbox.maskFiles().isEmpty());
}

TEST(LayerMasks, FailedReadCreatesNoFiles)
{
    Sandbox sandbox;
    model::ComposedElement first = makeLayer({});
    sandbox.writeMask(first.id, QSize(8, 8), 255);
    first.maskLoadable = model::MaskLoadable::create(QUrl::fromLocalFile(sandbox.maskPath(first.id)), first.id);
    const model::ComposedElement second = makeLayer({ .layerIndex = 2 });
    const model::Composition composition(QRectF(0, 0, 10, 10), { first, second }, QUuid::createUuid());
    const Dictionary written = withoutInArray(dictionary(composition), u"composedElements", 1, u"element");
    const QStringList before = sandbox.maskFiles();
    IdMap idMap;
    EXPECT_EQ(errorOf<ComposedElementDictionaryError>(
                  [&] { std::ignore = compositionFromDictionary(written, idMap, sandbox.services()); }),
        ComposedElementDictionaryError::nilElement);
    EXPECT_EQ(sandbox.maskFiles(), before);
}

} // namespace
} // namespace dictionary_representable::testing
