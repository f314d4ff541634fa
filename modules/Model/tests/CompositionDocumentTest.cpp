#include <Model/CompositionDocument.hpp>
#include <Model/ElementDocument.hpp>

#include "ComposedElementTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace model {
namespace {

CompositionDocument project()
{
    const Composition composition(
        QRectF(0, 0, 1920, 1080), { testing::LayerFields {}.make() }, QUuid("{11111111-2222-4333-8444-555555555555}"));
    return CompositionDocument(composition, AspectRatio::ar16x9, CameraDevice::wideAngleCamera, CameraPosition::back,
        CaptureType::video, QString("clip.mov"), GifFrameRate::cs10, ImageFormat::png, 0.9, false, false, 3,
        Orientation::landscape, OutputResolution::high, 30, std::nullopt, 0, QString("tags"), QString("Title"),
        VideoCameraResolution::res1080p, VideoFileFormat::mp4, QPointF(960, 540), 1.0);
}

TEST(CompositionDocumentTest, EachComparedFieldMatters)
{
    const std::vector<std::pair<const char*, std::function<void(CompositionDocument&)>>> changes {
        { "aspectRatio", [](CompositionDocument& d) { d.aspectRatio = std::nullopt; } },
        { "cameraDevice", [](CompositionDocument& d) { d.cameraDevice = CameraDevice::ultraWideCamera; } },
        { "cameraPosition", [](CompositionDocument& d) { d.cameraPosition = CameraPosition::front; } },
        { "captureType", [](CompositionDocument& d) { d.captureType = CaptureType::gif; } },
        { "filename", [](CompositionDocument& d) { d.filename = std::nullopt; } },
        { "gifFrameRate", [](CompositionDocument& d) { d.gifFrameRate = GifFrameRate::cs12; } },
        { "imageFormat", [](CompositionDocument& d) { d.imageFormat = ImageFormat::heic; } },
        { "imageQuality absent", [](CompositionDocument& d) { d.imageQuality = std::nullopt; } },
        { "isLocked", [](CompositionDocument& d) { d.isLocked = true; } },
        { "isTutorial", [](CompositionDocument& d) { d.isTutorial = true; } },
        { "orientation", [](CompositionDocument& d) { d.orientation = Orientation::portrait; } },
        { "outputResolution", [](CompositionDocument& d) { d.outputResolution = OutputResolution::low; } },
        { "playheadTick", [](CompositionDocument& d) { d.playheadTick = 31; } },
        { "selectedComposedElement",
            [](CompositionDocument& d) { d.selectedComposedElement = testing::layerAt(0, 0); } },
        { "selectedLayerIndex", [](CompositionDocument& d) { d.selectedLayerIndex = 1; } },
        { "tags", [](CompositionDocument& d) { d.tags = QString(); } },
        { "title", [](CompositionDocument& d) { d.title = std::nullopt; } },
        { "videoCameraResolution",
            [](CompositionDocument& d) { d.videoCameraResolution = VideoCameraResolution::res4K; } },
        { "videoFileFormat", [](CompositionDocument& d) { d.videoFileFormat = std::nullopt; } },
        { "viewCenter.x", [](CompositionDocument& d) { d.viewCenter.setX(0); } },
        { "viewCenter.y", [](CompositionDocument& d) { d.viewCenter.setY(0); } },
        { "viewScale", [](CompositionDocument& d) { d.viewScale = 2; } },
        { "composition", [](CompositionDocument& d) { d.composition.canvasFrame.setWidth(1280); } },
    };
    for (const auto& [name, change] : changes) {
        CompositionDocument changed = project();
        change(changed);
        EXPECT_NE(changed, project()) << name;
    }
}

TEST(CompositionDocumentTest, StoreIdentifierAndLayerLimitTakeNoPart)
{
    const CompositionDocument a = project();
    CompositionDocument b = project();
    EXPECT_NE(a.persistentStoreId(), b.persistentStoreId());
    EXPECT_TRUE(a.persistentStoreId()->isEmpty());
    b.maxLayerCount = 10;
    EXPECT_EQ(a, b);

    CompositionDocument bothAbsent = project();
    bothAbsent.imageQuality = std::nullopt;
    CompositionDocument alsoAbsent = project();
    alsoAbsent.imageQuality = std::nullopt;
    EXPECT_EQ(bothAbsent, alsoAbsent);
    alsoAbsent.imageQuality = 1.0;
    EXPECT_NE(bothAbsent, alsoAbsent);
}

TEST(CompositionDocumentTest, NaNScaleMakesDocumentsUnequal)
{
    CompositionDocument a = project();
    a.viewScale = std::numeric_limits<double>::quiet_NaN();
    const CompositionDocument b = a;
    EXPECT_NE(a, b);
}

TEST(CompositionDocumentTest, SetViewCenterScaleCopiesAndSharesTheStoreIdentifier)
{
    const CompositionDocument original = project();
    const CompositionDocument moved = original.setViewCenterScale(QPointF(10, 20), 3);
    EXPECT_EQ(original.viewCenter, QPointF(960, 540));
    EXPECT_EQ(original.viewScale, 1.0);
    EXPECT_EQ(moved.viewCenter, QPointF(10, 20));
    EXPECT_EQ(moved.viewScale, 3.0);
    EXPECT_EQ(moved.persistentStoreId(), original.persistentStoreId());
    EXPECT_EQ(moved.setViewCenterScale(QPointF(960, 540), 1), original);
    EXPECT_EQ(original.setViewCenterScale(original.viewCenter, original.viewScale), original);

    original.persistentStoreId()->setObjectIdentifier(QString("x-store://project/7"));
    EXPECT_FALSE(moved.persistentStoreId()->isEmpty());
}

TEST(CompositionDocumentTest, HeldAsAnElementDocument)
{
    const CompositionDocument original = project();
    const std::shared_ptr<ElementDocument> document = makeElementDocument(original);
    EXPECT_EQ(document->tags(), QString("tags"));
    EXPECT_EQ(document->title(), QString("Title"));
    EXPECT_EQ(document->viewCenter(), QPointF(960, 540));
    EXPECT_EQ(document->viewScale(), 1.0);

    const auto moved = document->setViewCenterScale(QPointF(1, 2), 0.5);
    const auto* value = dynamic_cast<const ElementDocumentValue<CompositionDocument>*>(moved.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->document().viewCenter, QPointF(1, 2));
    EXPECT_EQ(value->document().persistentStoreId(), original.persistentStoreId());
    EXPECT_EQ(document->viewScale(), 1.0);
}

} // namespace
} // namespace model
