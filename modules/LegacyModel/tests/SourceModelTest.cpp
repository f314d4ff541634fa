#include "Fixtures.hpp"

#include <LegacyModel/LegacyModelError.hpp>
#include <LegacyModel/LegacySourceModel.hpp>

#include <gtest/gtest.h>

namespace legacy_model {
namespace {

using namespace testing;
using platform::archive::ArchivedColor;
using platform::geometry::EdgeInsets;

const QUuid sourceId = QUuid::fromString(QStringLiteral("6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b"));

ObjectDictionary sourceDictionary(ArchiveObject type, std::initializer_list<std::pair<const char*, ArchiveObject>> more)
{
    auto made = dictionary({ { "type", std::move(type) }, { "uuid", uuidText(sourceId) } });
    for (const auto& [key, value] : more) {
        made.entries.emplace_back(text(key), value);
    }
    return made;
}

TEST(LegacySourceDictionary, KindComesFromTypeOneToFour)
{
    const struct {
        ArchiveObject type;
        std::optional<LegacySourceType> expected;
    } cases[] {
        { ArchiveObject::integer(1), LegacySourceType::camera },
        { ArchiveObject::integer(2), LegacySourceType::video },
        { ArchiveObject::integer(3), LegacySourceType::image },
        { ArchiveObject::integer(4), LegacySourceType::graphics },
        { ArchiveObject::integer(0), std::nullopt },
        { ArchiveObject::integer(5), std::nullopt },
        { text("2"), std::nullopt },
    };
    for (const auto& c : cases) {
        const auto source = LegacySourceModel::make(sourceDictionary(c.type, {}));
        ASSERT_EQ(source != nullptr, c.expected.has_value());
        if (source) {
            EXPECT_EQ(source->type(), *c.expected);
            EXPECT_EQ(source->id(), sourceId);
        }
    }
    EXPECT_FALSE(LegacySourceModel::make(dictionary({ { "type", ArchiveObject::integer(2) } })));
    EXPECT_FALSE(LegacySourceModel::make(
        dictionary({ { "type", ArchiveObject::integer(2) }, { "uuid", text("6f1c2a9e3b4d4e5f8a7b1c2d3e4f5a6b") } })));
}

TEST(LegacySourceDictionary, SharedKeysAndTheirInitialValues)
{
    const auto bare = LegacySourceModel::make(sourceDictionary(ArchiveObject::integer(1), {}));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->cropInsets(), (EdgeInsets { 0, 0, 1, 1 }));
    EXPECT_TRUE(bare->transform().isIdentity());
    EXPECT_FALSE(bare->maskFilename());
    EXPECT_FALSE(bare->maskDocument());
    EXPECT_FALSE(bare->chromaFilter());
    EXPECT_EQ(bare->timelineTimeRange().start, LegacyMediaTime::indefinite());
    EXPECT_EQ(bare->trimmedStartTime(), LegacyMediaTime::zero());
    const auto& camera = dynamic_cast<const LegacyCameraSourceModel&>(*bare);
    EXPECT_EQ(camera.initCenterXPosition(), 0);
    EXPECT_EQ(camera.initRotation(), 0);
    EXPECT_EQ(camera.initScale(), 1);

    const LegacyMediaTimeRange range { { 60, 30, 1, 0 }, { 90, 30, 1, 0 } };
    const auto full = LegacySourceModel::make(sourceDictionary(ArchiveObject::integer(3),
        { { "cropX0", ArchiveObject::real(0.1) }, { "cropY0", ArchiveObject::real(0.2) },
            { "cropX1", ArchiveObject::real(0.9) }, { "cropY1", ArchiveObject::real(0.8) },
            { "transform",
                object(dictionary({ { "a", ArchiveObject::real(2) }, { "b", ArchiveObject::integer(0) },
                    { "c", ArchiveObject::integer(0) }, { "d", ArchiveObject::real(3) },
                    { "tx", ArchiveObject::real(10) }, { "ty", ArchiveObject::real(-5) } })) },
            { "maskfile", text("mask.png") }, { "range", dictionaryOf(range) },
            { "start", dictionaryOf(LegacyMediaTime { 1, 2, 1, 0 }) } }));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->cropInsets(), (EdgeInsets { 0.2, 0.1, 0.8, 0.9 }));
    EXPECT_EQ(full->transform(), QTransform(2, 0, 0, 3, 10, -5));
    EXPECT_EQ(full->maskFilename(), QStringLiteral("mask.png"));
    EXPECT_EQ(full->timelineTimeRange(), range);
    EXPECT_EQ(full->trimmedStartTime(), (LegacyMediaTime { 1, 2, 1, 0 }));

    const auto partial = LegacySourceModel::make(sourceDictionary(ArchiveObject::integer(3),
        { { "cropX0", ArchiveObject::real(0.1) }, { "cropY0", ArchiveObject::real(0.2) },
            { "cropX1", ArchiveObject::real(0.9) },
            { "transform",
                object(dictionary({ { "a", ArchiveObject::real(2) }, { "b", ArchiveObject::integer(0) },
                    { "c", ArchiveObject::integer(0) }, { "d", ArchiveObject::real(3) },
                    { "tx", ArchiveObject::real(10) } })) } }));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->cropInsets(), (EdgeInsets { 0, 0, 1, 1 }));
    EXPECT_TRUE(partial->transform().isIdentity());
}

TEST(LegacySourceDictionary, EachBuildGetsFreshElementAndLayerIds)
{
    const auto dictionaryForm = sourceDictionary(ArchiveObject::integer(2), {});
    const auto first = LegacySourceModel::make(dictionaryForm);
    const auto second = LegacySourceModel::make(dictionaryForm);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id(), second->id());
    EXPECT_NE(first->composableElementId(), second->composableElementId());
    EXPECT_NE(first->composedElementId(), second->composedElementId());
    EXPECT_NE(first->composableElementId(), first->composedElementId());
}

TEST(LegacySourceDictionary, VideoReadsAudioAndDurationButNoLocators)
{
    const LegacyMediaTime duration { 300, 30, 1, 0 };
    const auto source = LegacySourceModel::make(sourceDictionary(ArchiveObject::integer(2),
        { { "video:audio", ArchiveObject::real(0.5) }, { "video:duration", dictionaryOf(duration) },
            { "assetURL", ArchiveObject::url(QUrl(QStringLiteral("file:///x.mov"))) } }));
    const auto& video = dynamic_cast<const LegacyVideoSourceModel&>(*source);
    EXPECT_FLOAT_EQ(video.audioLevel(), 0.5F);
    EXPECT_EQ(video.naturalDuration(), duration);
    EXPECT_FALSE(video.locators().assetURL);
    EXPECT_FALSE(video.locators().relativePath);
}

TEST(LegacyChromaFilter, IllTypedValuesKeepTheirInitialValues)
{
    const struct {
        const char* name;
        ObjectDictionary chroma;
        ArchivedColor color;
        bool enabled;
        float threshold;
    } cases[] {
        { "empty", {}, { 0, 1, 0, 1 }, false, 0.4F },
        { "enabled with threshold",
            dictionary({ { "enabled", ArchiveObject::integer(1) }, { "threshold", ArchiveObject::real(0.25) } }),
            { 0, 1, 0, 1 }, true, 0.25F },
        { "colour as text", dictionary({ { "chroma", text("blue") } }), { 0, 1, 0, 1 }, false, 0.4F },
        { "blue key", dictionary({ { "chroma", ArchiveObject::color(ArchivedColor { 0, 0, 1, 1 }) } }), { 0, 0, 1, 1 },
            false, 0.4F },
    };
    for (const auto& c : cases) {
        const auto source
            = LegacySourceModel::make(sourceDictionary(ArchiveObject::integer(3), { { "chroma", object(c.chroma) } }));
        ASSERT_TRUE(source && source->chromaFilter()) << c.name;
        const auto& chroma = *source->chromaFilter();
        EXPECT_EQ(chroma.chromaColor(), c.color) << c.name;
        EXPECT_EQ(chroma.enabled(), c.enabled) << c.name;
        EXPECT_FLOAT_EQ(chroma.threshold(), c.threshold) << c.name;
        EXPECT_FLOAT_EQ(chroma.smoothing(), 0.1F) << c.name;
        EXPECT_FALSE(chroma.outputColor()) << c.name;
    }
}

TEST(LegacySourceRecord, EntityNamesTheKindAndTheUuidIsRequired)
{
    const struct {
        const char* entity;
        std::optional<LegacySourceType> expected;
    } cases[] {
        { "CameraSource", LegacySourceType::camera },
        { "VideoSource", LegacySourceType::video },
        { "ImageSource", LegacySourceType::image },
        { "PlumoSource", LegacySourceType::graphics },
        { "TextSource", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        const auto withId = record(c.entity, { { "uuid", uuidText(sourceId) } });
        if (c.expected) {
            EXPECT_EQ(LegacySourceModel::make(*withId)->type(), *c.expected) << c.entity;
            try {
                LegacySourceModel::make(*record(c.entity, {}));
                ADD_FAILURE() << c.entity << " without uuid was built";
            } catch (const LegacyModelException& error) {
                EXPECT_EQ(error.code(), LegacyModelError::uuidNotFound) << c.entity;
            }
        } else {
            try {
                LegacySourceModel::make(*withId);
                ADD_FAILURE() << c.entity << " was built";
            } catch (const LegacyModelException& error) {
                EXPECT_EQ(error.code(), LegacyModelError::illegalSourceType) << c.entity;
            }
        }
    }
}

TEST(LegacySourceRecord, KindsReplaceTheirValuesAsStoredOrWithFixedDefaults)
{
    const auto camera = LegacySourceModel::make(
        *record("CameraSource", { { "uuid", uuidText(sourceId) }, { "initCenterX", ArchiveObject::real(12) } }));
    const auto& cameraSource = dynamic_cast<const LegacyCameraSourceModel&>(*camera);
    EXPECT_EQ(cameraSource.initCenterXPosition(), 12);
    EXPECT_EQ(cameraSource.initScale(), 0);
    EXPECT_EQ(camera->timelineTimeRange().start, LegacyMediaTime::indefinite());

    const auto video = LegacySourceModel::make(*record("VideoSource",
        { { "uuid", uuidText(sourceId) }, { "relativePath", text("media/a.mov") },
            { "localIdentifier", text("ABC/L0/001") },
            { "assetURL", ArchiveObject::url(QUrl(QStringLiteral("file:///var/a.mov"))) } }));
    const auto& videoSource = dynamic_cast<const LegacyVideoSourceModel&>(*video);
    EXPECT_FLOAT_EQ(videoSource.audioLevel(), 1);
    EXPECT_EQ(videoSource.locators().relativePath, QStringLiteral("media/a.mov"));
    EXPECT_EQ(videoSource.locators().localIdentifier, QStringLiteral("ABC/L0/001"));
    EXPECT_EQ(videoSource.locators().assetURL, QUrl(QStringLiteral("file:///var/a.mov")));
    EXPECT_FALSE(videoSource.locators().resourceName);

    const auto graphics = LegacySourceModel::make(*record("PlumoSource",
        { { "uuid", uuidText(sourceId) }, { "localIdentifier", text("ignored") }, { "relativePath", text("g.fn") } }));
    const auto& graphicsSource = dynamic_cast<const LegacyGraphicsSourceModel&>(*graphics);
    EXPECT_FALSE(graphicsSource.locators().localIdentifier);
    EXPECT_EQ(graphicsSource.locators().relativePath, QStringLiteral("g.fn"));
}

TEST(LegacySourceRecord, BoxedValuesRawTimesAndSettingsRecords)
{
    const LegacyMediaTimeRange range { { 600, 600, 1, 0 }, { 1200, 600, 1, 0 } };
    auto source = record("ImageSource",
        { { "uuid", uuidText(sourceId) }, { "timelineTimeRange", ArchiveObject::data(rawBytesOf(range)) },
            { "trimmedStartTime", ArchiveObject::data(rawBytesOf(LegacyMediaTime { 5, 1, 1, 0 })) },
            { "transform", ArchiveObject::boxed(QTransform(0, 1, -1, 0, 3, 4)) },
            { "cropInsets", ArchiveObject::boxed(EdgeInsets { 0.25, 0, 1, 1 }) }, { "maskFilename", text("m.png") } });
    source->setRelationship(QStringLiteral("chromaFilterModel"),
        std::shared_ptr<const LegacyRecord>(record("ChromaFilter", { { "enabled", ArchiveObject::boolean(true) } })));
    source->setRelationship(QStringLiteral("maskDocumentModel"),
        std::shared_ptr<const LegacyRecord>(record("MaskDocument",
            { { "selectedTool", ArchiveObject::integer(3) }, { "wandSensitivity", ArchiveObject::real(0.5) } })));

    const auto image = LegacySourceModel::make(*source);
    EXPECT_EQ(image->timelineTimeRange(), range);
    EXPECT_EQ(image->trimmedStartTime(), (LegacyMediaTime { 5, 1, 1, 0 }));
    EXPECT_EQ(image->transform(), QTransform(0, 1, -1, 0, 3, 4));
    EXPECT_EQ(image->cropInsets(), (EdgeInsets { 0.25, 0, 1, 1 }));
    EXPECT_EQ(image->maskFilename(), QStringLiteral("m.png"));
    ASSERT_TRUE(image->chromaFilter());
    EXPECT_TRUE(image->chromaFilter()->enabled());
    EXPECT_EQ(image->chromaFilter()->chromaColor(), (ArchivedColor { 0, 1, 0, 1 }));
    ASSERT_TRUE(image->maskDocument());
    const auto& mask = *image->maskDocument();
    EXPECT_EQ(mask.selectedTool(), 3);
    EXPECT_FLOAT_EQ(mask.wandSensitivity(), 0.5F);
    EXPECT_FLOAT_EQ(mask.paintSize(), 40);
    EXPECT_FLOAT_EQ(mask.eraseOpacity(), 1);
    EXPECT_TRUE(mask.paintZoomed());
    EXPECT_TRUE(mask.eraseZoomed());

    auto bare = record("ImageSource", { { "uuid", uuidText(sourceId) }, { "transform", text("identity") } });
    bare->setRelationship(QStringLiteral("maskDocumentModel"), std::shared_ptr<const LegacyRecord>(record("M", {})));
    const auto initial = LegacySourceModel::make(*bare);
    EXPECT_TRUE(initial->transform().isIdentity());
    EXPECT_EQ(initial->timelineTimeRange().duration, LegacyMediaTime::indefinite());
    EXPECT_FLOAT_EQ(initial->maskDocument()->wandSensitivity(), 0.2F);
    EXPECT_EQ(initial->maskDocument()->selectedTool(), 0);
}

} // namespace
} // namespace legacy_model
