// A picked camera, video, picture or PDF as a new layer: its length and scale by kind, where it goes, and what a
// failure leaves.
#include "TransformFixtures.hpp"

#include <ComposerView/AddAssetLayers.hpp>
#include <ComposerView/ComposerTransformTool.hpp>
#include <ComposerView/FennicCanvasClipAsset.hpp>
#include <ComposerView/PropLibraryV2.hpp>

#include <FennicModel/FennicComposition.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <PropLibraryView/CloudKitPropLibraryManager.hpp>
#include <PropLibraryView/PropLibraryStore.hpp>

#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/cloud/FolderDatabase.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using asset_info::AssetType;
using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using model::ComposableElementType;

struct FakeAdds {
    double videoDuration = 600;
    QRectF videoBounds { -960, -540, 1920, 1080 };
    QRectF pictureBounds { 0, 0, 640, 360 };
    std::map<ComposableElementType, std::int64_t> durations;
    bool chromaByDefault = false;
    bool failsSave = false;
    bool failsInsert = false;
    std::vector<QString> stored;
    // The id of the element stored last.
    QUuid lastStored;
    // What failed adds took back, by element id, and how many failures were told.
    std::vector<QUuid> removed;
    int reported = 0;

    composer_view::AddAssetServices services()
    {
        composer_view::AddAssetServices services;
        services.cameraElement = [this](const QString&) {
            stored.push_back(QStringLiteral("camera"));
            return model::CameraElement(QUuid::createUuid());
        };
        services.insertImageElement = [this](const asset_info::AssetInfo&, const QString&) {
            if (failsInsert) {
                throw std::runtime_error("unreadable");
            }
            stored.push_back(QStringLiteral("image"));
            lastStored = QUuid::createUuid();
            return model::ImageElement(lastStored, pictureBounds);
        };
        services.insertPDFElement = [this](const asset_info::AssetInfo&, const QString&) {
            stored.push_back(QStringLiteral("pdf"));
            return model::PDFElement(QUuid::createUuid(), pictureBounds, 3);
        };
        services.insertVideoElement = [this](const asset_info::AssetInfo&, const QString&) {
            stored.push_back(QStringLiteral("video"));
            return model::VideoElement(QUuid::createUuid(), videoBounds, videoDuration, QTransform());
        };
        services.saveDocument = [this](const model::CompositionDocument&) {
            if (failsSave) {
                throw std::runtime_error("disk full");
            }
        };
        services.removeAddedElement = [this](const QUuid& id, const QString&) { removed.push_back(id); };
        services.reportFailure = [this](const std::exception_ptr&) { ++reported; };
        services.makeWorker = [](const model::ComposableElementWrapper&) { return nullptr; };
        services.defaultDuration = [this](ComposableElementType type) -> std::optional<std::int64_t> {
            const auto found = durations.find(type);
            return found == durations.end() ? std::nullopt : std::optional(found->second);
        };
        services.isChromaEnabledByDefault = [this] { return chromaByDefault; };
        services.orientation = [] { return model::Orientation::landscape; };
        return services;
    }
};

ComposerState readyState(std::int64_t playhead = 120)
{
    auto document = composer_view_test::emptyDocument();
    document.playheadTick = playhead;
    return { document, ComposerStateMutation::editorReady, {}, {} };
}

std::optional<ComposerState> add(FakeAdds& fakes, AssetType type, const ComposerState& state = readyState(),
    bool simple = false)
{
    return composer_view::addMediaLayer(state, asset_info::AssetInfo { type, {} }, QStringLiteral("main"), simple,
        fakes.services());
}

TEST(AddAssetLayersTest, LengthAndScaleByKind)
{
    struct Case {
        const char* name;
        AssetType type;
        void (*arrange)(FakeAdds&);
        std::int64_t duration;
        double scale;
    };
    // The canvas is 1280 × 720.
    const Case cases[] = {
        { "a whole-tick video loses a tick", AssetType::video, [](FakeAdds&) {}, 599, 1280.0 / 1920 },
        { "a fractional video keeps its whole ticks", AssetType::video, [](FakeAdds& f) { f.videoDuration = 600.4; },
            600, 1280.0 / 1920 },
        { "picture without a setting: 5 s", AssetType::image, [](FakeAdds&) {}, 300, 2 },
        { "picture with a setting of 0: an hour", AssetType::image,
            [](FakeAdds& f) { f.durations[ComposableElementType::imageElement] = 0; }, 216000, 2 },
        { "picture with a setting", AssetType::image,
            [](FakeAdds& f) { f.durations[ComposableElementType::imageElement] = 7; }, 420, 2 },
        { "tall picture fills the width", AssetType::image,
            [](FakeAdds& f) { f.pictureBounds = QRectF(0, 0, 100, 400); }, 300, 12.8 },
        { "PDF without a setting: an hour", AssetType::pdf, [](FakeAdds&) {}, 216000, 2 },
        { "camera fills with a 720 frame", AssetType::camera,
            [](FakeAdds& f) { f.durations[ComposableElementType::cameraElement] = 10; }, 600, 1280.0 / 720 },
    };
    for (const Case& each : cases) {
        FakeAdds fakes;
        each.arrange(fakes);
        const auto next = add(fakes, each.type);
        ASSERT_TRUE(next) << each.name;
        EXPECT_EQ(next->lastMutation, ComposerStateMutation::addAsset) << each.name;
        const auto& layer = next->document.selectedComposedElement;
        ASSERT_TRUE(layer) << each.name;
        EXPECT_EQ(layer->startTick, 120) << each.name << ": starts at the playhead";
        EXPECT_EQ(layer->renderingModel->duration(), each.duration) << each.name;
        const QTransform motion = layer->renderingModel->transform(0);
        EXPECT_NEAR(motion.m11(), each.scale, 1e-9) << each.name;
        EXPECT_NEAR(motion.m22(), each.scale, 1e-9) << each.name;
    }
}

TEST(AddAssetLayersTest, ChromaByDefaultOnlyAboveTheBottomRowInTheSimpleStyle)
{
    FakeAdds fakes;
    fakes.chromaByDefault = true;
    const auto bottom = add(fakes, AssetType::image, readyState(), true);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->document.selectedComposedElement->layerIndex, 0);
    EXPECT_FALSE(bottom->document.selectedComposedElement->chromaFilter) << "the bottom row stays unkeyed";

    ComposerState upper = readyState();
    upper.document = worker::selectingLayerIndex(bottom->document, 1);
    const auto keyed = add(fakes, AssetType::video, upper, true);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->document.selectedComposedElement->layerIndex, 1);
    ASSERT_TRUE(keyed->document.selectedComposedElement->chromaFilter);
    EXPECT_TRUE(keyed->document.selectedComposedElement->chromaFilter->enabled());

    const auto advanced = add(fakes, AssetType::image, *keyed, false);
    ASSERT_TRUE(advanced);
    EXPECT_FALSE(advanced->document.selectedComposedElement->chromaFilter) << "the other style never keys";
}

TEST(AddAssetLayersTest, FailuresAndGesturesAddNothing)
{
    {
        FakeAdds fakes;
        fakes.failsSave = true;
        EXPECT_FALSE(add(fakes, AssetType::image));
        EXPECT_EQ(fakes.removed, std::vector<QUuid> { fakes.lastStored }) << "the failed add takes back its element";
        EXPECT_EQ(fakes.reported, 1);
    }
    {
        FakeAdds fakes;
        fakes.failsInsert = true;
        EXPECT_FALSE(add(fakes, AssetType::image));
        EXPECT_TRUE(fakes.removed.empty()) << "the store takes back what it began to store";
        EXPECT_EQ(fakes.reported, 1);
    }
    {
        FakeAdds fakes;
        ComposerState dragging = readyState();
        dragging.scratchState = 1;
        EXPECT_FALSE(add(fakes, AssetType::image, dragging));
        EXPECT_TRUE(fakes.stored.empty()) << "nothing is stored during a gesture";
        EXPECT_EQ(fakes.reported, 0);
    }
}

} // namespace

namespace {

model::TextElement someText(const QString& words)
{
    return model::TextElement(QUuid::createUuid(), model::TextAlignment::center, std::nullopt, model::FontAtlas {},
        QFont(), QRectF(-50, -20, 100, 40), 4, words, Qt::white);
}

TEST(AddAssetLayersTest, NewTextsAndDrawingsLastFiveSecondsAtTheirOwnSize)
{
    FakeAdds fakes;
    std::vector<QUuid> storedTexts;
    auto services = fakes.services();
    services.insertTextElement = [&storedTexts](const model::TextElement& text, const QString&) {
        storedTexts.push_back(text.id());
    };
    const auto text = composer_view::addTextLayer(readyState(), someText("Hi"), "main", false, services);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->lastMutation, ComposerStateMutation::addAsset);
    EXPECT_EQ(text->document.selectedComposedElement->renderingModel->duration(), 300);
    EXPECT_EQ(text->document.selectedComposedElement->renderingModel->transform(0).m11(), 1);
    EXPECT_EQ(storedTexts.size(), 1U);

    const model::DrawingSequence sequence(QUuid::createUuid(), {}, 12, std::nullopt, platform::geometry::Offset {});
    fakes.durations[ComposableElementType::drawingSequence] = 2;
    const auto drawing = composer_view::addDrawingSequenceLayer(readyState(), sequence, false, fakes.services());
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->document.selectedComposedElement->renderingModel->duration(), 120);
}

TEST(AddAssetLayersTest, AnEditedTextIsStoredAnewAndNoneRemovesTheLayer)
{
    const auto moving = composer_view_test::motion({ { 0, QPointF(10, 0) }, { 300, QPointF(90, 0) } });
    model::ComposedElement old(0.5F, common::ChromaFilter(true, QColor(0, 255, 0), 0.4F, 0.1F),
        platform::geometry::EdgeInsets { 0.1, 0, 0, 0 }, someText("old"), QUuid::createUuid(), false, 1, nullptr,
        nullptr, moving, 60, std::nullopt, 30, nullptr);
    model::ComposedElement below = old;
    below.id = QUuid::createUuid();
    below.layerIndex = 0;
    model::ComposedElement above = below;
    above.id = QUuid::createUuid();
    above.layerIndex = 2;
    const auto document = composer_view_test::emptyDocument({ below, old, above }, old);
    const ComposerState state { document, ComposerStateMutation::editorReady, {}, {} };

    FakeAdds fakes;
    std::vector<QUuid> storedTexts;
    auto services = fakes.services();
    services.insertTextElement = [&storedTexts](const model::TextElement& text, const QString&) {
        storedTexts.push_back(text.id());
    };
    const model::TextElement edited = someText("new");
    const auto next = composer_view::replacingEditedText(state, edited, old, "main", false, services);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->lastMutation, ComposerStateMutation::elementEdited);
    const model::ComposedElement& layer = *next->document.selectedComposedElement;
    ASSERT_EQ(storedTexts.size(), 1U);
    EXPECT_NE(storedTexts.front(), edited.id()) << "stored under a new identifier";
    EXPECT_EQ(layer.element.id(), storedTexts.front());
    EXPECT_EQ(layer.element.textElement()->text, QStringLiteral("new"));
    EXPECT_NE(layer.id, old.id);
    EXPECT_EQ(layer.renderingModel, old.renderingModel);
    EXPECT_EQ(layer.startTick, 60);
    EXPECT_EQ(layer.layerIndex, 1);
    EXPECT_EQ(layer.trimTick, 0);
    EXPECT_EQ(layer.audioLevel, 1.0F);
    EXPECT_FALSE(layer.chromaFilter);
    EXPECT_FALSE(layer.cropInsets);

    const auto rows = [](const std::optional<ComposerState>& removed) {
        std::vector<std::int64_t> indexes;
        for (const auto& each : removed->document.composition.composedElements) {
            indexes.push_back(each.layerIndex);
        }
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    };
    const auto simple = composer_view::replacingEditedText(state, std::nullopt, old, "main", true, services);
    ASSERT_TRUE(simple);
    EXPECT_EQ(simple->lastMutation, ComposerStateMutation::deleteSelectedElement);
    EXPECT_EQ(rows(simple), (std::vector<std::int64_t> { 0, 2 })) << "the simple style keeps the rows";
    const auto advanced = composer_view::replacingEditedText(state, std::nullopt, old, "main", false, services);
    ASSERT_TRUE(advanced);
    EXPECT_EQ(rows(advanced), (std::vector<std::int64_t> { 0, 1 })) << "the other style closes the gap";
    EXPECT_EQ(storedTexts.size(), 1U) << "removing stores nothing";
}

} // namespace

namespace {

TEST(AddAssetLayersTest, PropsAreFittedAndLastAtLeastFiveSeconds)
{
    struct Case {
        const char* name;
        double duration;
        std::int64_t expected;
    };
    const Case cases[] = { { "short prop", 100, 300 }, { "long prop", 400.7, 400 } };
    for (const Case& each : cases) {
        FakeAdds fakes;
        auto services = fakes.services();
        std::optional<QString> storedGuid;
        services.readProp = [&each](const asset_info::PropData&) {
            model::Composition composition(QRectF(-320, -180, 640, 360), {}, QUuid::createUuid());
            composition.duration = each.duration;
            return model::ComposableElementWrapper(composition);
        };
        services.insertComposition = [&storedGuid](const model::Composition& composition, const QString&) {
            storedGuid = composition.propGuid;
        };
        const asset_info::AssetInfo prop { AssetType::propLibrary,
            { asset_info::AssetParameter::propData(asset_info::PropData::data("bytes")),
                asset_info::AssetParameter::propId(QStringLiteral("prop-7")) } };
        const auto next = composer_view::addPropLayer(readyState(), prop, "main", false, services);
        ASSERT_TRUE(next) << each.name;
        const auto& layer = *next->document.selectedComposedElement;
        EXPECT_EQ(layer.renderingModel->duration(), each.expected) << each.name;
        EXPECT_NEAR(layer.renderingModel->transform(0).m11(), 2, 1e-9) << each.name << ": fitted into the canvas";
        EXPECT_EQ(storedGuid, QStringLiteral("prop-7")) << each.name;
    }

    // A drawing is fitted too but never enlarged.
    const struct {
        const char* name;
        QRectF bounds;
        double scale;
    } drawings[] = {
        { "small drawing", QRectF(-50, -40, 100, 80), 1 },
        { "large drawing", QRectF(0, 0, 2560, 1440), 0.5 },
    };
    for (const auto& each : drawings) {
        FakeAdds fakes;
        auto services = fakes.services();
        services.readProp = [&each](const asset_info::PropData&) {
            return model::ComposableElementWrapper(model::DrawingSequence(QUuid::createUuid(),
                { model::Drawing(QUuid::createUuid(), each.bounds, std::nullopt, 0) }, 12, std::nullopt,
                platform::geometry::Offset {}));
        };
        int storedDrawings = 0;
        services.insertDrawingSequence = [&storedDrawings](const model::DrawingSequence&, const QString&) {
            ++storedDrawings;
        };
        const auto next = composer_view::addPropLayer(readyState(),
            { AssetType::propLibrary, { asset_info::AssetParameter::propData(asset_info::PropData::data("b")) } },
            "main", false, services);
        ASSERT_TRUE(next) << each.name;
        const auto& layer = *next->document.selectedComposedElement;
        EXPECT_EQ(layer.renderingModel->duration(), 300) << each.name;
        EXPECT_NEAR(layer.renderingModel->transform(0).m11(), each.scale, 1e-9) << each.name;
        EXPECT_EQ(composer_view::segmentedModel(layer)->anchor(), each.bounds.center()) << each.name;
        EXPECT_EQ(storedDrawings, 1) << each.name;
    }

    FakeAdds fakes;
    auto services = fakes.services();
    services.readProp = [](const asset_info::PropData&) -> model::ComposableElementWrapper {
        throw std::runtime_error("malformed");
    };
    EXPECT_FALSE(composer_view::addPropLayer(readyState(), { AssetType::propLibrary, {} }, "main", false, services))
        << "no prop data";
    EXPECT_FALSE(composer_view::addPropLayer(readyState(),
        { AssetType::propLibrary, { asset_info::AssetParameter::propData(asset_info::PropData::data("x")) } }, "main",
        false, services))
        << "an unreadable prop";
}

TEST(AddAssetLayersTest, EveryPropOfTheStarterSetIsAddedAsALayer)
{
    QTemporaryDir data;
    QTemporaryDir caches;
    const QString folder = QDir(data.path()).filePath(QStringLiteral("PropLibrary"));
    ASSERT_TRUE(prop_library_view::PropLibraryStore::seed(prop_library_view::PropLibraryStore::starterSet(), folder));
    prop_library_view::PropLibraryEnvironment environment;
    environment.database = std::make_shared<platform::cloud::FolderDatabase>(folder);
    environment.cachesFolder = [&caches]() -> std::optional<QString> { return caches.path(); };
    const auto library = prop_library_view::CloudKitPropLibraryManager::make(std::move(environment));
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&library] { return library->propCount() >= 6; }, std::chrono::seconds(30)));

    // Layers of compositions get recorded workers: the drawings' workers need the project store.
    const document_test_fixtures::RecordingDispatch dispatch;
    for (int index = 0; index < library->propCount(); ++index) {
        const QString propId = library->propIds()[index];
        std::optional<std::vector<asset_info::AssetParameter>> parameters;
        library->propAssetParameters(index).then([&parameters](const std::vector<asset_info::AssetParameter>& value) {
            parameters = value;
        });
        ASSERT_TRUE(platform::async::MainQueue::runUntil([&parameters] { return parameters.has_value(); },
            std::chrono::seconds(30)))
            << propId.toStdString();

        FakeAdds fakes;
        auto services = fakes.services();
        services.readProp = [&dispatch](const asset_info::PropData& prop) {
            return composer_view::readPropLibraryV2(*prop.bytes(), dispatch);
        };
        int stored = 0;
        services.insertComposition = [&stored](const model::Composition&, const QString&) { ++stored; };
        services.insertDrawingSequence = [&stored](const model::DrawingSequence&, const QString&) { ++stored; };
        const auto next = composer_view::addPropLayer(
            readyState(), { AssetType::propLibrary, *parameters }, "main", false, services);
        ASSERT_TRUE(next) << propId.toStdString();
        EXPECT_EQ(stored, 1) << propId.toStdString();
        const auto& layer = *next->document.selectedComposedElement;
        EXPECT_GE(layer.renderingModel->duration(), 300) << propId.toStdString();
        EXPECT_GT(layer.renderingModel->transform(0).m11(), 0) << propId.toStdString();
    }
}

} // namespace

namespace {

using fennic_model::FennicCanvasClip;

// A drawing-product clip of that kind, length (its own ticks, 30 a second) and rectangles.
std::shared_ptr<const FennicCanvasClip> productClip(bool composition, double duration, QRectF bounds, QRectF frame)
{
    FennicCanvasClip::BaseFields base { QStringLiteral("clip"), bounds, frame };
    std::shared_ptr<FennicCanvasClip> clip = composition
        ? std::make_shared<fennic_model::FennicComposition>(base, std::nullopt,
              std::vector<std::shared_ptr<fennic_model::FennicCanvasComposedClip>> {})
        : std::make_shared<FennicCanvasClip>(base);
    clip->setDurationInTicks(duration);
    return clip;
}

asset_info::AssetInfo clipAsset(std::shared_ptr<const FennicCanvasClip> clip)
{
    return { AssetType::fnCanvasClip,
        { asset_info::AssetParameter::fnCanvasClip(
            std::make_shared<composer_view::FennicCanvasClipAsset>(std::move(clip))) } };
}

// Converts a composition clip to a composition, any other to a drawing; counts what is stored.
struct ClipAdds : FakeAdds {
    std::vector<QString> kinds;
    bool failsStore = false;

    composer_view::AddAssetServices clipServices()
    {
        auto services = FakeAdds::services();
        services.convertCanvasClip = [](const FennicCanvasClip& clip) {
            if (dynamic_cast<const fennic_model::FennicComposition*>(&clip) != nullptr) {
                return model::ComposableElementWrapper(model::Composition(clip.canvasFrame(), {}, QUuid::createUuid()));
            }
            return model::ComposableElementWrapper(model::DrawingSequence(
                QUuid::createUuid(), {}, 12, std::nullopt, platform::geometry::Offset {}));
        };
        services.insertComposition = [this](const model::Composition& composition, const QString&) {
            kinds.push_back(QStringLiteral("composition"));
            lastStored = composition.id();
        };
        services.insertDrawingSequence = [this](const model::DrawingSequence& sequence, const QString&) {
            kinds.push_back(QStringLiteral("drawing"));
            lastStored = sequence.id();
            if (failsStore) {
                throw std::runtime_error("disk full");
            }
        };
        return services;
    }
};

TEST(AddAssetLayersTest, DrawingProductClipsLastAtLeastFiveSecondsAndAreFittedByKind)
{
    struct Case {
        const char* name;
        bool composition;
        double duration;
        QRectF bounds;
        QRectF frame;
        std::int64_t expectedDuration;
        double scale;
        QPointF anchor;
        const char* stored;
    };
    // The canvas is 1280 × 720; the product counts 30 ticks a second.
    const Case cases[] = {
        { "short composition", true, 100, QRectF(0, 0, 10, 10), QRectF(0, 0, 640, 360), 300, 2, QPointF(320, 180),
            "composition" },
        { "long composition", true, 400, QRectF(), QRectF(-960, -540, 1920, 1080), 800, 1280.0 / 1920, QPointF(),
            "composition" },
        { "small drawing keeps its size", false, 30, QRectF(-20, -10, 100, 50), QRectF(0, 0, 640, 360), 300, 1,
            QPointF(30, 15), "drawing" },
        { "large drawing is fitted", false, 200.7, QRectF(0, 0, 2560, 1440), QRectF(), 401, 0.5,
            QPointF(1280, 720), "drawing" },
        { "endless clip stops at the tick range's end", false, 1e300, QRectF(0, 0, 64, 64), QRectF(),
            std::numeric_limits<std::int64_t>::max(), 1, QPointF(32, 32), "drawing" },
    };
    for (const Case& each : cases) {
        ClipAdds fakes;
        const auto next = composer_view::addCanvasClipLayer(readyState(),
            clipAsset(productClip(each.composition, each.duration, each.bounds, each.frame)), "main", false,
            fakes.clipServices());
        ASSERT_TRUE(next) << each.name;
        EXPECT_EQ(next->lastMutation, ComposerStateMutation::addAsset) << each.name;
        const auto& layer = *next->document.selectedComposedElement;
        EXPECT_EQ(layer.startTick, 120) << each.name;
        EXPECT_EQ(layer.renderingModel->duration(), each.expectedDuration) << each.name;
        EXPECT_NEAR(layer.renderingModel->transform(0).m11(), each.scale, 1e-9) << each.name;
        EXPECT_EQ(composer_view::segmentedModel(layer)->anchor(), each.anchor) << each.name;
        EXPECT_EQ(fakes.kinds, std::vector<QString> { QString::fromLatin1(each.stored) }) << each.name;
    }
}

TEST(AddAssetLayersTest, ClipsThatCannotBeAddedLeaveNothing)
{
    const auto clip = productClip(false, 60, QRectF(0, 0, 10, 10), QRectF());
    struct Case {
        const char* name;
        asset_info::AssetInfo asset;
        void (*arrange)(ClipAdds&, composer_view::AddAssetServices&);
        bool takesBackItsElement;
        bool reported;
    };
    const Case cases[] = {
        { "no clip", { AssetType::fnCanvasClip, {} }, [](ClipAdds&, composer_view::AddAssetServices&) {}, false,
            false },
        { "a parameter of another type",
            { AssetType::fnCanvasClip,
                { asset_info::AssetParameter::fnCanvasClip(
                    std::make_shared<persistent_store::MovieAssetObject>(QStringLiteral("/nowhere.mov"))) } },
            [](ClipAdds&, composer_view::AddAssetServices&) {}, false, false },
        { "a clip that cannot be converted", clipAsset(clip),
            [](ClipAdds&, composer_view::AddAssetServices& services) {
                services.convertCanvasClip = [](const FennicCanvasClip&) -> model::ComposableElementWrapper {
                    throw std::runtime_error("unimplemented clip type");
                };
            },
            false, true },
        { "a clip of another kind", clipAsset(clip),
            [](ClipAdds&, composer_view::AddAssetServices& services) {
                services.convertCanvasClip = [](const FennicCanvasClip&) {
                    return model::ComposableElementWrapper(model::CameraElement(QUuid::createUuid()));
                };
            },
            false, false },
        { "a clip the store cannot take", clipAsset(clip),
            [](ClipAdds& fakes, composer_view::AddAssetServices&) { fakes.failsStore = true; }, true, true },
        { "a project that cannot be saved", clipAsset(clip),
            [](ClipAdds& fakes, composer_view::AddAssetServices&) { fakes.failsSave = true; }, true, true },
    };
    for (const Case& each : cases) {
        ClipAdds fakes;
        auto services = fakes.clipServices();
        each.arrange(fakes, services);
        EXPECT_FALSE(composer_view::addCanvasClipLayer(readyState(), each.asset, "main", false, services)) << each.name;
        const std::vector<QUuid> takenBack
            = each.takesBackItsElement ? std::vector<QUuid> { fakes.lastStored } : std::vector<QUuid> {};
        EXPECT_EQ(fakes.removed, takenBack)
            << each.name << ": a failed add takes back its own element and nothing else";
        EXPECT_EQ(fakes.reported, each.reported ? 1 : 0) << each.name;
    }
    ClipAdds fakes;
    ComposerState pinching = readyState();
    pinching.scratchState = 1;
    EXPECT_FALSE(composer_view::addCanvasClipLayer(pinching, clipAsset(clip), "main", false, fakes.clipServices()));
    EXPECT_TRUE(fakes.kinds.empty()) << "nothing is stored during a gesture";
}

} // namespace
