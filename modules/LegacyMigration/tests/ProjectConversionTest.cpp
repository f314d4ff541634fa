#include "ConversionSandbox.hpp"

#include <LegacyMigration/LegacyConversionError.hpp>
#include <LegacyMigration/LegacyProjectConversion.hpp>

#include <LegacyModel/LegacyRecord.hpp>

#include <gtest/gtest.h>

namespace legacy_migration {
namespace {

using namespace testing;
using legacy_model::LegacyCompositorDocumentModel;
using legacy_model::LegacyMediaTime;
using legacy_model::LegacyMediaTimeRange;
using legacy_model::LegacyRecord;
using platform::archive::ArchiveObject;
using RecordPointer = std::shared_ptr<const LegacyRecord>;

QByteArray rangeBytes(double start, double duration)
{
    return legacy_model::rawBytesOf(LegacyMediaTimeRange { { static_cast<std::int64_t>(start * 600), 600, 1, 0 },
        { static_cast<std::int64_t>(duration * 600), 600, 1, 0 } });
}

// A camera source always converts; an image source without any locator never does.
RecordPointer source(const char* entity, QByteArray range)
{
    auto record = std::make_shared<LegacyRecord>(QString::fromLatin1(entity));
    record->setAttribute(
        QStringLiteral("uuid"), ArchiveObject::string(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    record->setAttribute(QStringLiteral("timelineTimeRange"), ArchiveObject::data(std::move(range)));
    return record;
}

RecordPointer layer(std::initializer_list<RecordPointer> sources)
{
    auto record = std::make_shared<LegacyRecord>(QStringLiteral("SourceLayer"));
    record->setRelationship(QStringLiteral("sourceModels"), legacy_model::LegacyRecordSet { true, sources });
    return record;
}

struct ProjectSpec {
    QSizeF videoSize { 1280, 720 };
    std::vector<RecordPointer> layers {};
    std::int64_t selectedLayerIndex = 0;
    double playheadSeconds = 0;
    std::vector<const char*> tags {};
    bool tutorial = false;
    bool lastOpened = false;
};

LegacyCompositorDocumentModel project(const ProjectSpec& spec)
{
    auto compositor = std::make_shared<LegacyRecord>(QStringLiteral("Compositor"));
    compositor->setAttribute(QStringLiteral("videoSize"), ArchiveObject::boxed(spec.videoSize));
    compositor->setRelationship(
        QStringLiteral("sourceLayerModels"), legacy_model::LegacyRecordSet { true, spec.layers });
    LegacyRecord record(QStringLiteral("CompositorDocument"));
    record.setAttribute(QStringLiteral("title"), ArchiveObject::string(QStringLiteral("Weather")));
    record.setAttribute(QStringLiteral("selectedLayerIndex"), ArchiveObject::integer(spec.selectedLayerIndex));
    record.setAttribute(QStringLiteral("tutorial"), ArchiveObject::boolean(spec.tutorial));
    record.setAttribute(QStringLiteral("playheadTime"),
        ArchiveObject::data(legacy_model::rawBytesOf(
            LegacyMediaTime { static_cast<std::int64_t>(spec.playheadSeconds * 600), 600, 1, 0 })));
    if (spec.lastOpened) {
        record.setAttribute(QStringLiteral("lastOpenedDate"), ArchiveObject::date({ 1000 }));
    }
    if (!spec.tags.empty()) {
        legacy_model::LegacyRecordSet tags;
        for (const char* text : spec.tags) {
            auto tag = std::make_shared<LegacyRecord>(QStringLiteral("Tag"));
            tag->setAttribute(QStringLiteral("tag"), ArchiveObject::string(QString::fromLatin1(text)));
            tags.records.push_back(tag);
        }
        record.setRelationship(QStringLiteral("tagModels"), tags);
    }
    record.setRelationship(QStringLiteral("compositorModel"), RecordPointer(compositor));
    return LegacyCompositorDocumentModel::fromRecord(record);
}

TEST(LegacyProjectConversion, CanvasAndResolutionFollowTheEarlierFrame)
{
    const struct {
        QSizeF videoSize;
        QRectF canvas;
        model::OutputResolution resolution;
    } cases[] {
        { { 1920, 1080 }, { -512, -288, 1024, 576 }, model::OutputResolution::high },
        { { 1000, 1000 }, { -512, -512, 1024, 1024 }, model::OutputResolution::medium },
        { { 3840, 2160 }, { -512, -288, 1024, 576 }, model::OutputResolution::highest },
        { { 640, 480 }, { -512, -384, 1024, 768 }, model::OutputResolution::low },
        { { 0, 1080 }, { -512, -288, 1024, 576 }, model::OutputResolution::medium },
        // Frames whose canvas no reader would take: 1024 by 0, and 1024 by about a million.
        { { 100000, 1 }, { -512, -288, 1024, 576 }, model::OutputResolution::medium },
        { { 1, 1000 }, { -512, -288, 1024, 576 }, model::OutputResolution::medium },
    };
    for (const auto& c : cases) {
        Sandbox sandbox;
        auto context = sandbox.context();
        const auto converted = convertLegacyDocument(project({ .videoSize = c.videoSize }), context);
        EXPECT_EQ(converted.compositionDocument.composition.canvasFrame, c.canvas) << c.videoSize.width();
        EXPECT_EQ(converted.compositionDocument.outputResolution, c.resolution) << c.videoSize.width();
    }
}

TEST(LegacyProjectConversion, TheCanvasHeightIsRoundedToTheNearestPointHalvesUp)
{
    const struct {
        QSizeF videoSize;
        double height;
    } cases[] {
        { { 1280, 721 }, 577 }, // 576.8
        { { 1280, 719 }, 575 }, // 575.2
        { { 2048, 1001 }, 501 }, // 500.5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(legacyCanvasFrame(c.videoSize), QRectF(-512, -c.height / 2, 1024, c.height)) << c.videoSize.height();
    }
}

TEST(LegacyProjectConversion, EverySourceItsOwnLayerAndTheSelectionAtThePlayhead)
{
    Sandbox sandbox;
    auto context = sandbox.context();
    const auto converted = convertLegacyDocument(
        project({ .layers = { layer({ source("CameraSource", rangeBytes(0, 2)),
                                  source("CameraSource", rangeBytes(2, 3)), source("ImageSource", rangeBytes(0, 5)) }),
                      layer({ source("CameraSource", rangeBytes(1, 4)) }) },
            .selectedLayerIndex = 0,
            .playheadSeconds = 2.5 }),
        context);
    const auto& layers = converted.compositionDocument.composition.composedElements;
    ASSERT_EQ(layers.size(), 3U);
    std::vector<std::pair<std::int64_t, std::int64_t>> placed;
    for (const auto& layer : layers) {
        placed.emplace_back(layer.layerIndex, layer.startTick);
    }
    EXPECT_EQ(placed, (std::vector<std::pair<std::int64_t, std::int64_t>> { { 0, 0 }, { 0, 120 }, { 1, 60 } }));
    EXPECT_EQ(converted.compositionDocument.playheadTick, 150);
    ASSERT_TRUE(converted.compositionDocument.selectedComposedElement);
    EXPECT_EQ(converted.compositionDocument.selectedComposedElement->startTick, 120);

    const auto nothingConverts
        = convertLegacyDocument(project({ .layers = { layer({ source("ImageSource", rangeBytes(0, 5)) }) } }), context);
    EXPECT_TRUE(nothingConverts.compositionDocument.composition.composedElements.empty());
    EXPECT_FALSE(nothingConverts.compositionDocument.selectedComposedElement);
}

TEST(LegacyProjectConversion, RecordsOfTheConvertedProject)
{
    Sandbox sandbox;
    sandbox.cameraPosition = model::CameraPosition::back;
    auto context = sandbox.context();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto converted = convertLegacyDocument(project({ .tags = { "x", "y" }, .tutorial = true }), context);
    const auto& document = converted.compositionDocument;
    EXPECT_EQ(document.tags, QStringLiteral("x y"));
    EXPECT_EQ(document.title, QStringLiteral("Weather"));
    EXPECT_FALSE(document.isTutorial);
    EXPECT_EQ(document.cameraPosition, model::CameraPosition::back);
    EXPECT_EQ(document.maxLayerCount, 3);
    EXPECT_EQ(document.gifFrameRate, model::GifFrameRate::cs8);
    EXPECT_EQ(document.aspectRatio, model::AspectRatio::ar16x9);
    const auto& gallery = converted.galleryDocument;
    EXPECT_TRUE(gallery.isTutorial);
    EXPECT_EQ(gallery.tags, document.tags);
    EXPECT_EQ(gallery.title, document.title);
    EXPECT_GE(gallery.lastEditedDate, before);

    const auto untagged = convertLegacyDocument(project({ .lastOpened = true }), context);
    EXPECT_FALSE(untagged.compositionDocument.tags);
    EXPECT_EQ(untagged.galleryDocument.lastEditedDate, platform::archive::Date { 1000 }.toDateTime());
}

TEST(LegacyProjectConversion, ProjectWideFaults)
{
    Sandbox sandbox;
    auto context = sandbox.context();
    try {
        (void)convertLegacyDocument(LegacyCompositorDocumentModel::fromDictionary({}), context);
        ADD_FAILURE() << "a project without compositor converted";
    } catch (const LegacyConversionException& error) {
        EXPECT_EQ(error.code(), LegacyConversionError::nilCompositor);
    }
    const QByteArray undefinedEnd
        = legacy_model::rawBytesOf(LegacyMediaTimeRange { LegacyMediaTime::zero(), LegacyMediaTime::indefinite() });
    try {
        (void)convertLegacyDocument(
            project({ .layers
                = { layer({ source("CameraSource", rangeBytes(0, 1)), source("CameraSource", undefinedEnd) }) } }),
            context);
        ADD_FAILURE() << "a project with an undefined end converted";
    } catch (const LegacyConversionException& error) {
        EXPECT_EQ(error.code(), LegacyConversionError::invalidCMTime);
    }
}

} // namespace
} // namespace legacy_migration
