#include "ProjectValues.hpp"
#include "StoreDump.hpp"
#include "StoreSandbox.hpp"

#include <PersistentStore/CompositionDocumentRecords.hpp>
#include <PersistentStore/LayerRecords.hpp>
#include <PersistentStore/PersistentStoreError.hpp>

#include <CoreDataModel/CodedAttributes.hpp>
#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/CompositionViewBounds.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <QDir>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <functional>
#include <limits>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
namespace objectstore = platform::objectstore;

class CompositionDocumentRecords : public StoreSandbox {
protected:
    // Stores the project and opens it again as the editor would.
    model::CompositionDocument storedAndOpened(const model::CompositionDocument& document)
    {
        store().insertCompositionDocument(document, inputsFor(document.composition), store().mainStoreIdentifier());
        id = std::make_shared<model::PersistentStoreId>(*document.persistentStoreId());
        return store().compositionDocument(*id, nullptr);
    }

    std::shared_ptr<ManagedCompositionDocument> record()
    {
        return std::dynamic_pointer_cast<ManagedCompositionDocument>(store().managedObject(*id));
    }

    QString dump() const { return databaseDump(QDir(folder()).filePath(QStringLiteral("plumo3.sqlite"))); }

    std::shared_ptr<model::PersistentStoreId> id;
};

TEST_F(CompositionDocumentRecords, AFailedUpdateLeavesTheStoreExactlyAsItWas)
{
    model::CompositionDocument opened
        = storedAndOpened(documentOf(compositionOf({ imageLayer(0), imageLayer(1), imageLayer(2) })));
    const model::ImageElement stored(QUuid::createUuid(), { 0, 0, 8, 8 });
    store().insertImageElement(stored, model::DataLocator::assetDirectoryFilename("a.png"), store().mainStoreIdentifier());
    const QString before = dump();

    // Membership changes (one layer dropped, one attached for a stored element), a changed title, and then a
    // layer whose element changed kind, which fails the update after the membership step.
    model::CompositionDocument edited = opened;
    auto& layers = edited.composition.composedElements;
    model::ComposedElement failing = layers[2];
    failing.element = model::ComposableElementWrapper(textElementValue());
    const model::ComposedElement attached = layerOf(stored, 3);
    layers = { layers[1], failing, attached };
    edited.title = QStringLiteral("Changed");

    const auto error = modelErrorOf([&] { store().updateCompositionDocument(edited); });
    EXPECT_EQ(error, ManagedModelError::elementTypeInvalid);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(attached.persistentStoreId()->isEmpty()) << "no id of a record that was rolled back";
    const model::CompositionDocument read = store().compositionDocument(*id, nullptr);
    EXPECT_EQ(read, opened);
}

TEST_F(CompositionDocumentRecords, ASuccessfulUpdateSavesOnceAndNamesTheNewLayers)
{
    model::CompositionDocument opened = storedAndOpened(documentOf(compositionOf({ imageLayer(0) })));
    const model::ImageElement stored(QUuid::createUuid(), { 0, 0, 8, 8 });
    store().insertImageElement(stored, model::DataLocator::assetDirectoryFilename("a.png"), store().mainStoreIdentifier());
    model::CompositionDocument edited = opened;
    std::vector<model::ComposedElement> layers = edited.composition.composedElements;
    layers.push_back(layerOf(stored, 1));
    edited.composition = model::Composition(edited.composition.canvasFrame, layers, edited.composition.id());
    edited.selectedComposedElement = edited.composition.composedElements[1];
    store().updateCompositionDocument(edited);
    const auto* layerId
        = edited.composition.composedElements[1].persistentStoreId()->objectIdentifier<objectstore::ObjectId>();
    ASSERT_NE(layerId, nullptr);
    EXPECT_FALSE(layerId->isTemporary());
    EXPECT_FALSE(context().hasChanges());
    reopen();
    const model::CompositionDocument read = store().compositionDocument(*id, nullptr);
    EXPECT_EQ(read, edited);
    EXPECT_EQ(record()->integer("selectedElementIndex"), 1);
}

// The user deleted a layer, the clean-up then deleted its records, and an undo brought it back: each later save
// stores everything else and says which layer it left out, instead of failing whole.
TEST_F(CompositionDocumentRecords, ALayerWhoseElementIsGoneIsLeftOutAndTheRestIsSaved)
{
    const model::CompositionDocument opened
        = storedAndOpened(documentOf(compositionOf({ imageLayer(0), imageLayer(1) })));
    const model::ComposedElement kept = opened.composition.composedElements[0];
    const model::ComposedElement gone = opened.composition.composedElements[1];
    model::CompositionDocument deleted = opened;
    deleted.composition = model::Composition(opened.composition.canvasFrame, { kept }, opened.composition.id());
    store().updateCompositionDocument(deleted);
    // As the clean-up deletes a layer no project holds, with its element.
    const auto layerRecord = store().managedObject(*gone.persistentStoreId());
    context().deleteObject(layerRecord->toOne("element"));
    context().deleteObject(layerRecord);
    context().save();

    for (const char* title : { "Undone", "Undone again" }) {
        model::CompositionDocument undone = opened;
        undone.title = QString::fromLatin1(title);
        try {
            store().updateCompositionDocument(undone);
            ADD_FAILURE() << title << ": the left-out layer is not told";
        } catch (const PersistentStoreException& error) {
            EXPECT_EQ(error.code(), PersistentStoreError::layersNotStored) << title;
            EXPECT_TRUE(
                QString::fromUtf8(error.what()).contains(gone.id.toString(QUuid::WithoutBraces), Qt::CaseInsensitive))
                << error.what();
        }
        EXPECT_FALSE(context().hasChanges()) << title;
        const model::CompositionDocument read = store().compositionDocument(*id, nullptr);
        EXPECT_EQ(read.title, undone.title) << title << ": the rest of the project is saved";
        ASSERT_EQ(read.composition.composedElements.size(), 1U) << title;
        EXPECT_EQ(read.composition.composedElements[0].id, kept.id) << title;
    }
}

TEST_F(CompositionDocumentRecords, AbsentSettingsReadAsDefaultsAndAreNotWrittenBack)
{
    const model::CompositionDocument opened = storedAndOpened(documentOf(compositionOf({})));
    auto stored = record();
    for (const char* key : { "orientationStr", "cameraDeviceStr", "outputResolutionStr" }) {
        stored->setValue(key, objectstore::Value());
    }
    stored->setValue("gifFrameDelay", std::int64_t { 7 });
    stored->setValue("selectedElementIndex", std::int64_t { 0 });
    context().save();
    const model::CompositionDocument read = store().compositionDocument(*id, nullptr);
    EXPECT_EQ(read.orientation, model::Orientation::landscape);
    EXPECT_EQ(read.cameraDevice, model::CameraDevice::wideAngleCamera);
    EXPECT_EQ(read.outputResolution, model::OutputResolution::medium);
    EXPECT_EQ(read.gifFrameRate, model::GifFrameRate::cs8);
    EXPECT_FALSE(read.selectedComposedElement) << "an index equal to the layer count selects nothing";
    store().updateCompositionDocument(read);
    EXPECT_FALSE(stored->string("orientationStr"));
    EXPECT_FALSE(stored->string("cameraDeviceStr"));
    EXPECT_FALSE(stored->string("outputResolutionStr"));
    EXPECT_EQ(stored->integer("gifFrameDelay"), 7);
}

const double inf = std::numeric_limits<double>::infinity();

TEST_F(CompositionDocumentRecords, StoredValuesOutsideTheirCasesOrBoundsFailTheRead)
{
    storedAndOpened(documentOf(compositionOf({})));
    const auto canvas = [this](const QRectF& frame) {
        std::dynamic_pointer_cast<ManagedComposition>(record()->toOne("composition"))->setCanvasFrame(frame);
    };
    const struct {
        const char* name;
        std::function<void()> damage;
        ManagedModelError error;
    } cases[] = {
        { "camera position 2", [this] { record()->setValue("cameraPosition", std::int64_t { 2 }); },
            ManagedModelError::cameraPositionInvalid },
        { "capture type 3", [this] { record()->setValue("captureType", std::int64_t { 3 }); },
            ManagedModelError::captureTypeInvalid },
        { "canvas of 1e308 by 1e308", [&canvas] { canvas({ 0, 0, 1e308, 1e308 }); },
            ManagedModelError::elementDocumentInvalid },
        { "canvas of 0 by 0", [&canvas] { canvas({ 0, 0, 0, 0 }); }, ManagedModelError::elementDocumentInvalid },
        { "canvas NaN wide", [&canvas] { canvas({ 0, 0, std::nan(""), 100 }); },
            ManagedModelError::elementDocumentInvalid },
        { "canvas at infinity", [&canvas] { canvas({ inf, 0, 100, 100 }); },
            ManagedModelError::elementDocumentInvalid },
    };
    for (const auto& c : cases) {
        context().rollback();
        c.damage();
        EXPECT_EQ(modelErrorOf([&] { std::ignore = store().compositionDocument(*id, nullptr); }), c.error) << c.name;
    }
    context().rollback();
    EXPECT_NO_THROW(std::ignore = store().compositionDocument(*id, nullptr)) << "the undamaged project reads";
    context().rollback();
    record()->setToOne("composition", nullptr);
    EXPECT_EQ(modelErrorOf([&] { std::ignore = store().compositionDocument(*id, nullptr); }),
        ManagedModelError::compositionNotFound);
}

// The view is only where the editor last looked: one out of bounds costs the view, never the project.
TEST_F(CompositionDocumentRecords, AViewOutOfBoundsOpensTheProjectAtTheDefaultView)
{
    const model::CompositionDocument stored
        = storedAndOpened(documentOf(compositionOf({ imageLayer(0), imageLayer(1) })));
    using Bounds = model::CompositionViewBounds;
    const QPointF near(120, -80);
    const struct {
        const char* name;
        QPointF center;
        std::optional<double> scale;
        bool kept;
    } cases[] = {
        { "at the smallest scale", near, Bounds::smallestScale, true },
        { "at the largest scale", near, Bounds::largestScale, true },
        { "at the farthest centre", { -Bounds::farthestCenter, Bounds::farthestCenter }, 1.0, true },
        { "scale 0", near, 0.0, false },
        { "scale -5", near, -5.0, false },
        { "scale 1e308", near, 1e308, false },
        { "scale NaN", near, std::nan(""), false },
        { "scale infinite", near, inf, false },
        { "scale the least double, as thousands of wheel notches left it", near, 4.94e-324, false },
        { "scale just below the smallest", near, Bounds::smallestScale / 2, false },
        { "no scale", near, std::nullopt, false },
        { "centre NaN", { std::nan(""), 0 }, 1.0, false },
        { "centre infinite", { -inf, inf }, 1.0, false },
        { "centre 1e308", { 0, 1e308 }, 1.0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context().rollback();
        record()->setViewCenter(c.center);
        record()->setValue("viewScale", c.scale ? objectstore::Value(*c.scale) : objectstore::Value());
        model::CompositionDocument read = store().compositionDocument(*id, nullptr);
        EXPECT_EQ(read.viewCenter, c.kept ? c.center : Bounds::defaultCenter);
        EXPECT_EQ(read.viewScale, c.kept ? *c.scale : Bounds::defaultScale);
        read.viewCenter = stored.viewCenter;
        read.viewScale = stored.viewScale;
        EXPECT_EQ(read, stored) << "everything but the view reads as stored";
    }
}

TEST_F(CompositionDocumentRecords, AProjectWithATextWhoseFontCannotBeReadOpensAndTheLayerCanBeRemoved)
{
    const model::TextElement text = textElementValue();
    storedAndOpened(documentOf(compositionOf({ imageLayer(0), layerOf(text, 1) })));
    QFont beyond(QStringLiteral("DejaVu Sans"));
    beyond.setPointSizeF(model::TextElement::largestFontSize * 20);
    const auto textRecord = std::dynamic_pointer_cast<ManagedTextElement>(
        PersistentStore::fetchComposableElement(text.id().toString(QUuid::WithoutBraces), context()));
    ASSERT_NE(textRecord, nullptr);
    textRecord->setObject("fontDescriptorObj",
        platform::archive::ArchiveObject::codable(std::make_shared<FontDescriptorCoding>(beyond)));
    context().save();
    reopen();
    const QString stored = dump();

    model::CompositionDocument opened = store().compositionDocument(*id, nullptr);
    auto& layers = opened.composition.composedElements;
    ASSERT_EQ(layers.size(), 2U);
    const model::TextElement* standIn = layers[1].element.textElement();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->id(), text.id());
    EXPECT_TRUE(standIn->text.isEmpty());

    store().updateCompositionDocument(opened);
    EXPECT_EQ(dump(), stored) << "saving the project leaves the text's record as it was";

    layers.pop_back();
    store().updateCompositionDocument(opened);
    reopen();
    EXPECT_EQ(store().compositionDocument(*id, nullptr).composition.composedElements.size(), 1U);
}

TEST_F(CompositionDocumentRecords, ARecordWithoutAContextIsAnErrorNotASilentSkip)
{
    const model::CompositionDocument document = documentOf(compositionOf({}));
    const auto unsaved = insertCompositionDocument(document, inputsFor(document.composition), context());
    context().rollback();
    EXPECT_EQ(modelErrorOf([&] { updateCompositionDocument(*unsaved, document); }),
        ManagedModelError::managedObjectContextNotFound);
}

TEST_F(CompositionDocumentRecords, ATutorialIsNeverWritten)
{
    model::CompositionDocument document = documentOf(compositionOf({}));
    document.isTutorial = true;
    EXPECT_NO_THROW(store().updateCompositionDocument(document)) << "never stored, and not an error";
}

double firstNodeScale(const ManagedComposedElement& layer)
{
    const auto* segmented = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(
        readComposedElement(const_cast<ManagedComposedElement&>(layer), nullptr, nullptr).renderingModel.get());
    return segmented != nullptr ? segmented->nodes().front()->scale().x() : -1;
}

TEST_F(CompositionDocumentRecords, OldVideoSizesBecomeSettingsAndRescaleCameraMotion)
{
    const struct {
        QSizeF size;
        std::optional<model::AspectRatio> aspectRatio;
        model::OutputResolution outputResolution;
        double factor;
    } cases[] = {
        { { 3840, 2160 }, model::AspectRatio::ar16x9, model::OutputResolution::highest, 16.0 / 3 },
        { { 1920, 1080 }, model::AspectRatio::ar16x9, model::OutputResolution::high, 8.0 / 3 },
        { { 1280, 720 }, model::AspectRatio::ar16x9, model::OutputResolution::medium, 16.0 / 9 },
        { { 640, 480 }, model::AspectRatio::ar4x3, model::OutputResolution::low, 8.0 / 9 },
        { { 1080, 1920 }, model::AspectRatio::ar1x1, model::OutputResolution::high, 1 },
    };
    const model::CameraElement camera(QUuid::createUuid());
    for (const auto& c : cases) {
        model::CompositionDocument document = documentOf(compositionOf(
            { layerOf(camera, 0), layerOf(camera, 1, keyframeMotion()), imageLayer(2) }));
        document.aspectRatio = model::AspectRatio::ar1x1;
        storedAndOpened(document);
        auto stored = record();
        coded::setBoxedValue(*stored, "videoResolutionValue", c.size);
        context().save();
        store().migrateVideoResolutions();
        EXPECT_FALSE(context().hasChanges());
        EXPECT_FALSE(stored->object("videoResolutionValue").has_value());
        EXPECT_EQ(stored->aspectRatio(), c.aspectRatio) << c.size.width();
        EXPECT_EQ(stored->outputResolution(), c.outputResolution) << c.size.width();
        EXPECT_EQ(stored->videoCameraResolution().has_value(), c.factor == 1) << c.size.width();
        const auto layers = stored->toOne("composition")->toMany("composedElements");
        auto& cameraLayer = dynamic_cast<ManagedComposedElement&>(*layers[0]);
        EXPECT_NEAR(firstNodeScale(cameraLayer), c.factor, 1e-9) << c.size.width();
        EXPECT_EQ(firstNodeScale(dynamic_cast<ManagedComposedElement&>(*layers[1])), -1) << "keyframes stay";
        EXPECT_NEAR(firstNodeScale(dynamic_cast<ManagedComposedElement&>(*layers[2])), 1, 1e-9) << "not a camera";
        store().migrateVideoResolutions();
        EXPECT_NEAR(firstNodeScale(cameraLayer), c.factor, 1e-9) << "converted once";
    }
}

} // namespace
} // namespace persistent_store_test
