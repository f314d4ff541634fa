#include "Fixtures.hpp"

#include <LegacyModel/LegacyModelError.hpp>
#include <LegacyModel/LegacyProjectModels.hpp>

#include <gtest/gtest.h>

namespace legacy_model {
namespace {

using namespace testing;

const QUuid projectId = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9"));

ArchiveObject sizeObject(double width, double height)
{
    return object(dictionary({ { "Width", ArchiveObject::real(width) }, { "Height", ArchiveObject::real(height) } }));
}

ArchiveObject sourceObject(std::int64_t type)
{
    return object(dictionary({ { "type", ArchiveObject::integer(type) }, { "uuid", uuidText(QUuid::createUuid()) } }));
}

TEST(LegacyProjectDictionary, MissingCompositorIsNoErrorAndUnreadKeysStayInitial)
{
    const auto project = LegacyCompositorDocumentModel::fromDictionary(
        dictionary({ { "locked", ArchiveObject::boolean(true) }, { "title", text("Beach") },
            { "uuid", uuidText(projectId) }, { "selectedLayerIndex", ArchiveObject::integer(4) },
            { "tutorial", ArchiveObject::boolean(true) }, { "thumbnail", ArchiveObject::data("png") } }));
    EXPECT_FALSE(project.compositor());
    EXPECT_TRUE(project.locked());
    EXPECT_EQ(project.selectedLayerIndex(), 0);
    EXPECT_FALSE(project.tutorial());
    EXPECT_EQ(project.title(), QStringLiteral("Beach"));
    EXPECT_EQ(project.id(), projectId);
    EXPECT_EQ(project.thumbnailImageData(), QByteArray("png"));
    EXPECT_EQ(project.playheadTime(), LegacyMediaTime::zero());

    EXPECT_FALSE(LegacyCompositorDocumentModel::fromDictionary(dictionary({ { "uuid", text("not-a-uuid") } })).id());
}

TEST(LegacyProjectDictionary, TagsAreAllDictionariesOrNone)
{
    const auto tagged = [](ArchiveObject tags) {
        return LegacyCompositorDocumentModel::fromDictionary(dictionary({ { "tags", std::move(tags) } })).tags();
    };
    const auto mixed = tagged(array({ object(dictionary({ { "tag", text("sea") } })),
        object(dictionary({ { "tag", ArchiveObject::integer(3) } })) }));
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->size(), 1U);
    EXPECT_EQ(mixed->front().tag(), QStringLiteral("sea"));
    EXPECT_FALSE(tagged(array({ object(dictionary({ { "tag", text("sea") } })), text("sky") })));
    const auto empty = tagged(array({}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(LegacyCompositorDictionary, SizeThenRatio)
{
    const struct {
        const char* name;
        ObjectDictionary compositor;
        QSizeF expected;
    } cases[] {
        { "nothing", {}, { 1280, 720 } },
        { "size", dictionary({ { "size", sizeObject(1920, 1080) } }), { 1920, 1080 } },
        { "ratio 4x3", dictionary({ { "ratio", sizeObject(4, 3) } }), { 640, 480 } },
        { "ratio 16x9", dictionary({ { "ratio", sizeObject(16, 9) } }), { 1280, 720 } },
        { "ratio 9x16", dictionary({ { "ratio", sizeObject(9, 16) } }), { 1280, 720 } },
        { "unreadable size before ratio",
            dictionary(
                { { "size", object(dictionary({ { "Width", text("wide") } })) }, { "ratio", sizeObject(4, 3) } }),
            { 1280, 720 } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LegacyCompositorModel::fromDictionary(c.compositor).videoSize(), c.expected) << c.name;
    }
}

TEST(LegacyCompositorDictionary, PositionUnchangedAndLayersKeepTheirUsableSources)
{
    const auto compositor
        = LegacyCompositorModel::fromDictionary(dictionary({ { "position", ArchiveObject::integer(0) },
            { "layers",
                array({ object({}),
                    object(dictionary(
                        { { "sources", array({ sourceObject(2), sourceObject(9), sourceObject(3) }) } })) }) } }));
    EXPECT_EQ(compositor.captureDevicePosition(), 0);
    EXPECT_EQ(compositor.stopTime(), LegacyMediaTime::indefinite());
    ASSERT_TRUE(compositor.sourceLayers());
    ASSERT_EQ(compositor.sourceLayers()->size(), 2U);
    EXPECT_FALSE(compositor.sourceLayers()->at(0).sources());
    const auto& sources = *compositor.sourceLayers()->at(1).sources();
    ASSERT_EQ(sources.size(), 2U);
    EXPECT_EQ(sources[0]->type(), LegacySourceType::video);
    EXPECT_EQ(sources[1]->type(), LegacySourceType::image);
}

std::shared_ptr<LegacyRecord> layerRecord(std::initializer_list<std::shared_ptr<const LegacyRecord>> sources)
{
    auto layer = record("SourceLayer", {});
    layer->setRelationship(QStringLiteral("sourceModels"), ordered(sources));
    return layer;
}

std::shared_ptr<LegacyRecord> projectRecord(std::shared_ptr<const LegacyRecord> compositor)
{
    auto project = record("CompositorDocument",
        { { "title", text("Studio") }, { "uuid", uuidText(projectId) }, { "tutorial", ArchiveObject::boolean(true) },
            { "selectedLayerIndex", ArchiveObject::integer(2) },
            { "playheadTime", ArchiveObject::data(rawBytesOf(LegacyMediaTime { 42, 1, 1, 0 }).left(8)) } });
    if (compositor) {
        project->setRelationship(QStringLiteral("compositorModel"), std::move(compositor));
    }
    return project;
}

TEST(LegacyProjectRecord, ReadsEveryAttributeAndNeedsACompositor)
{
    auto compositor = record("Compositor",
        { { "captureDevicePosition", ArchiveObject::integer(1) },
            { "videoSize", ArchiveObject::boxed(QSizeF(1920, 1080)) },
            { "stopTime", ArchiveObject::data(rawBytesOf(LegacyMediaTime { 3000, 600, 1, 0 })) } });
    compositor->setRelationship(QStringLiteral("sourceLayerModels"),
        ordered({ layerRecord({ record("VideoSource", { { "uuid", uuidText(QUuid::createUuid()) } }) }) }));
    auto project = projectRecord(compositor);
    project->setRelationship(QStringLiteral("tagModels"),
        unordered({ record("Tag", { { "tag", text("a") } }), record("Tag", { { "tag", ArchiveObject::integer(1) } }),
            record("Tag", { { "tag", text("b") } }) }));

    const auto model = LegacyCompositorDocumentModel::fromRecord(*project);
    EXPECT_EQ(model.title(), QStringLiteral("Studio"));
    EXPECT_TRUE(model.tutorial());
    EXPECT_EQ(model.selectedLayerIndex(), 2);
    EXPECT_EQ(model.playheadTime(), (LegacyMediaTime { 42, 1, 1, 0 }));
    ASSERT_TRUE(model.tags());
    ASSERT_EQ(model.tags()->size(), 2U);
    EXPECT_EQ(model.tags()->at(0).tag(), QStringLiteral("a"));
    EXPECT_EQ(model.tags()->at(1).tag(), QStringLiteral("b"));
    ASSERT_TRUE(model.compositor());
    EXPECT_EQ(model.compositor()->captureDevicePosition(), legacyCameraPositionBack);
    EXPECT_EQ(model.compositor()->videoSize(), QSizeF(1920, 1080));
    EXPECT_EQ(model.compositor()->stopTime(), (LegacyMediaTime { 3000, 600, 1, 0 }));
    ASSERT_EQ(model.compositor()->sourceLayers()->size(), 1U);

    EXPECT_FALSE(LegacyCompositorDocumentModel::fromRecord(*projectRecord(record("Compositor", {}))).tags());
    try {
        (void)LegacyCompositorDocumentModel::fromRecord(*projectRecord(nullptr));
        ADD_FAILURE() << "a project without compositor was built";
    } catch (const LegacyModelException& error) {
        EXPECT_EQ(error.code(), LegacyModelError::compositorNotFound);
    }
}

TEST(LegacyCompositorRecord, PositionsSizesAndLayerSets)
{
    const struct {
        const char* name;
        ArchiveObject position;
        std::int64_t expected;
    } positions[] {
        { "back", ArchiveObject::integer(1), legacyCameraPositionBack },
        { "unspecified", ArchiveObject::integer(0), legacyCameraPositionFront },
        { "front", ArchiveObject::integer(2), legacyCameraPositionFront },
        { "text", text("1"), legacyCameraPositionFront },
    };
    for (const auto& c : positions) {
        EXPECT_EQ(LegacyCompositorModel::fromRecord(*record("C", { { "captureDevicePosition", c.position } }))
                      .captureDevicePosition(),
            c.expected)
            << c.name;
    }

    auto unorderedLayers = record("C", { { "videoSize", text("1920x1080") } });
    unorderedLayers->setRelationship(QStringLiteral("sourceLayerModels"), unordered({ layerRecord({}) }));
    const auto compositor = LegacyCompositorModel::fromRecord(*unorderedLayers);
    EXPECT_FALSE(compositor.sourceLayers());
    EXPECT_EQ(compositor.videoSize(), QSizeF(1280, 720));
    EXPECT_EQ(compositor.stopTime(), LegacyMediaTime::indefinite());
}

TEST(LegacyProjectRecord, AnIllegalSourceEndsTheWholeProject)
{
    auto compositor = record("Compositor", {});
    compositor->setRelationship(QStringLiteral("sourceLayerModels"),
        ordered({ layerRecord({ record("ImageSource", { { "uuid", uuidText(QUuid::createUuid()) } }),
            record("Sticker", { { "uuid", uuidText(QUuid::createUuid()) } }) }) }));
    try {
        (void)LegacyCompositorDocumentModel::fromRecord(*projectRecord(compositor));
        ADD_FAILURE() << "a project with an unknown source kind was built";
    } catch (const LegacyModelException& error) {
        EXPECT_EQ(error.code(), LegacyModelError::illegalSourceType);
    }
}

} // namespace
} // namespace legacy_model
