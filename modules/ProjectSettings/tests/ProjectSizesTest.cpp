#include "CameraTestSupport.hpp"

#include <ProjectSettings/ProjectSizes.hpp>

#include <Model/CompositionDocument.hpp>

#include <gtest/gtest.h>

namespace project_settings {
namespace {

using namespace testing;
using namespace model;
using common::IntSize;

ProjectSettings settings(std::optional<AspectRatio> aspectRatio, Orientation orientation = Orientation::landscape,
    OutputResolution resolution = OutputResolution::medium, CaptureType captureType = CaptureType::video,
    std::optional<VideoCameraResolution> cameraResolution = std::nullopt)
{
    return ProjectSettings(aspectRatio, CameraDevice::wideAngleCamera, CameraPosition::front, captureType, orientation,
        resolution, cameraResolution);
}

CompositionDocument document(QRectF canvas, Orientation orientation, OutputResolution resolution)
{
    return CompositionDocument(Composition(canvas, {}, QUuid::createUuid()), std::nullopt,
        CameraDevice::wideAngleCamera, CameraPosition::front, CaptureType::gif, std::nullopt, defaultGifFrameRate,
        std::nullopt, std::nullopt, false, false, 10, orientation, resolution, 0, std::nullopt, 0, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

const CameraDevices noCameras;

TEST(ProjectSizes, CanvasRectKeepsTheLongerSideAt1024)
{
    struct Case {
        AspectRatio aspectRatio;
        Orientation orientation;
        QRectF expected;
    };
    const Case cases[] = {
        { AspectRatio::ar16x9, Orientation::landscape, QRectF(-512, -288, 1024, 576) },
        { AspectRatio::ar8x5, Orientation::landscape, QRectF(-512, -320, 1024, 640) },
        { AspectRatio::ar4x3, Orientation::landscape, QRectF(-512, -384, 1024, 768) },
        { AspectRatio::ar5x4, Orientation::landscape, QRectF(-512, -410, 1024, 820) },
        { AspectRatio::ar1x1, Orientation::landscape, QRectF(-512, -512, 1024, 1024) },
        { AspectRatio::ar16x9, Orientation::portrait, QRectF(-288, -512, 576, 1024) },
        { AspectRatio::ar5x4, Orientation::portrait, QRectF(-410, -512, 820, 1024) },
        { AspectRatio::ar1x1, Orientation::portrait, QRectF(-512, -512, 1024, 1024) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvasRect(settings(c.aspectRatio, c.orientation), nullptr, noCameras), c.expected)
            << label(c.aspectRatio).toStdString() << " " << rawValue(c.orientation).toStdString();
    }
}

TEST(ProjectSizes, AutomaticAspectRatioFollowsTheCamera)
{
    const auto photoCamera = camera("front", CaptureDevicePosition::front, { size1080 });
    CameraDevices withPhotos({ photoCamera }, std::nullopt);
    withPhotos.setPhotoDimensions(*photoCamera, { 4032, 3024 });
    CameraDevices squarePhotos({ photoCamera }, std::nullopt);
    squarePhotos.setPhotoDimensions(*photoCamera, { 3024, 3024 });
    const CameraDevices vgaOnly({ camera("vga", CaptureDevicePosition::front, { sizeVGA }) }, std::nullopt);

    const auto image = settings(std::nullopt, Orientation::landscape, OutputResolution::medium, CaptureType::image);
    const auto video = settings(std::nullopt);
    EXPECT_EQ(canvasRect(image, nullptr, withPhotos).size(), QSizeF(1024, 768));
    EXPECT_EQ(canvasRect(image, nullptr, noCameras).size(), QSizeF(1024, 768));
    EXPECT_EQ(canvasRect(image, nullptr, squarePhotos).size(), QSizeF(1024, 1024));
    EXPECT_EQ(canvasRect(video, nullptr, noCameras).size(), QSizeF(1024, 576));
    EXPECT_EQ(videoOutputSize(video, noCameras), IntSize(1280, 720));
    // A camera that only films VGA makes an automatic video project 4:3.
    EXPECT_EQ(canvasRect(video, nullptr, vgaOnly).size(), QSizeF(1024, 768));
    EXPECT_EQ(videoOutputSize(video, vgaOnly), IntSize(960, 720));
    // A camera passed in decides the photo shape, but not the video shape.
    EXPECT_EQ(canvasRect(image, photoCamera.get(), squarePhotos).size(), QSizeF(1024, 1024));
}

TEST(ProjectSizes, ResolvedCameraResolutionFallsBackToTheHighestSupported)
{
    using R = VideoCameraResolution;
    struct Case {
        const char* name;
        std::vector<QSize> frames;
        std::optional<R> chosen;
        OutputResolution output;
        std::optional<R> expected;
    };
    const Case cases[] = {
        { "derived from high", { size1080 }, std::nullopt, OutputResolution::high, R::res1080p },
        { "derived from low", { size4K }, std::nullopt, OutputResolution::low, R::resVGA },
        { "chosen and supported", { size4K }, R::res720p, OutputResolution::highest, R::res720p },
        { "4K on a 720p camera", { size720, sizeVGA }, R::res4K, OutputResolution::medium, R::res720p },
        { "VGA on a camera without presets", { QSize(320, 240) }, R::resVGA, OutputResolution::low, std::nullopt },
    };
    for (const Case& c : cases) {
        const CameraDevices cameras({ camera("cam", CaptureDevicePosition::front, c.frames) }, std::nullopt);
        const auto project
            = settings(AspectRatio::ar16x9, Orientation::landscape, c.output, CaptureType::video, c.chosen);
        EXPECT_EQ(resolvedVideoCameraResolution(project, nullptr, cameras), c.expected) << c.name;
    }
    EXPECT_EQ(resolvedVideoCameraResolution(settings(std::nullopt), nullptr, noCameras), std::nullopt);
    const auto given = camera("given", CaptureDevicePosition::back, { size720 });
    EXPECT_EQ(resolvedVideoCameraResolution(settings(std::nullopt), given.get(), noCameras), R::res720p);
}

TEST(ProjectSizes, VideoOutputSizes)
{
    const CameraDevices with4K({ camera("hd", CaptureDevicePosition::front, { size1080 }),
                                   camera("uhd", CaptureDevicePosition::back, { size4K }) },
        std::nullopt);
    const CameraDevices without4K({ camera("hd", CaptureDevicePosition::front, { size1080 }) }, std::nullopt);
    struct Case {
        AspectRatio aspectRatio;
        OutputResolution resolution;
        Orientation orientation;
        const CameraDevices& cameras;
        IntSize expected;
    };
    const Case cases[] = {
        { AspectRatio::ar16x9, OutputResolution::highest, Orientation::landscape, with4K, { 3840, 2160 } },
        { AspectRatio::ar16x9, OutputResolution::highest, Orientation::landscape, without4K, { 1920, 1080 } },
        { AspectRatio::ar16x9, OutputResolution::high, Orientation::landscape, with4K, { 1920, 1080 } },
        { AspectRatio::ar16x9, OutputResolution::medium, Orientation::landscape, with4K, { 1280, 720 } },
        { AspectRatio::ar16x9, OutputResolution::low, Orientation::landscape, with4K, { 854, 480 } },
        { AspectRatio::ar4x3, OutputResolution::medium, Orientation::landscape, with4K, { 960, 720 } },
        { AspectRatio::ar5x4, OutputResolution::low, Orientation::landscape, with4K, { 600, 480 } },
        { AspectRatio::ar16x9, OutputResolution::high, Orientation::portrait, with4K, { 1080, 1920 } },
        { AspectRatio::ar16x9, OutputResolution::low, Orientation::portrait, with4K, { 480, 854 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(videoOutputSize(settings(c.aspectRatio, c.orientation, c.resolution), c.cameras), c.expected)
            << label(c.aspectRatio).toStdString() << " " << rawValue(c.resolution).toStdString();
    }
}

TEST(ProjectSizes, StillOutputSizes)
{
    struct Case {
        OutputResolution resolution;
        IntSize expected;
    };
    // 2448 lines when no photo size is known, then clamped by the resolution.
    const Case cases[] = {
        { OutputResolution::highest, { 3264, 2448 } },
        { OutputResolution::high, { 2880, 2160 } },
        { OutputResolution::medium, { 1440, 1080 } },
        { OutputResolution::low, { 960, 720 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            outputPixelSize(settings(AspectRatio::ar4x3, Orientation::landscape, c.resolution), 0, true, noCameras),
            c.expected)
            << rawValue(c.resolution).toStdString();
    }
    EXPECT_EQ(outputPixelSize(settings(AspectRatio::ar16x9, Orientation::portrait, OutputResolution::highest), 1000,
                  false, noCameras),
        IntSize(1000, 1778));

    const auto front = camera("front", CaptureDevicePosition::front, {});
    const auto back = camera("back", CaptureDevicePosition::back, {});
    CameraDevices cameras({ front, back }, std::nullopt);
    cameras.setPhotoDimensions(*front, { 1920, 1080 });
    cameras.setPhotoDimensions(*back, { 4032, 3024 });
    // The tallest known photo sets the height; the selected (front) camera's photo shape sets the width.
    EXPECT_EQ(
        outputPixelSize(settings(std::nullopt, Orientation::landscape, OutputResolution::highest), 0, true, cameras),
        IntSize(5376, 3024));
}

TEST(ProjectSizes, GifSizesHonourTheOrientation)
{
    struct Case {
        AspectRatio aspectRatio;
        OutputResolution resolution;
        Orientation orientation;
        IntSize expected;
    };
    const Case cases[] = {
        { AspectRatio::ar16x9, OutputResolution::highest, Orientation::landscape, { 1200, 675 } },
        { AspectRatio::ar16x9, OutputResolution::high, Orientation::landscape, { 960, 540 } },
        { AspectRatio::ar16x9, OutputResolution::medium, Orientation::landscape, { 800, 450 } },
        { AspectRatio::ar16x9, OutputResolution::low, Orientation::landscape, { 640, 360 } },
        { AspectRatio::ar4x3, OutputResolution::highest, Orientation::landscape, { 1200, 900 } },
        { AspectRatio::ar5x4, OutputResolution::low, Orientation::landscape, { 640, 512 } },
        { AspectRatio::ar16x9, OutputResolution::highest, Orientation::portrait, { 675, 1200 } },
        { AspectRatio::ar4x3, OutputResolution::medium, Orientation::portrait, { 600, 800 } },
        { AspectRatio::ar1x1, OutputResolution::medium, Orientation::portrait, { 800, 800 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outputSize(settings(c.aspectRatio, c.orientation, c.resolution)), c.expected)
            << label(c.aspectRatio).toStdString() << " " << rawValue(c.resolution).toStdString() << " "
            << rawValue(c.orientation).toStdString();
    }
}

TEST(ProjectSizes, AutomaticGifSizeComesFromADocumentsCanvasOnly)
{
    EXPECT_EQ(outputSize(settings(std::nullopt)), std::nullopt);

    const auto landscape = document(QRectF(-512, -288, 1024, 576), Orientation::landscape, OutputResolution::highest);
    EXPECT_EQ(outputSize(CompositionDocumentSettings(landscape)), IntSize(1200, 675));
    const auto portrait = document(QRectF(-288, -512, 576, 1024), Orientation::portrait, OutputResolution::highest);
    EXPECT_EQ(outputSize(CompositionDocumentSettings(portrait)), IntSize(675, 1200));
    const auto square = document(QRectF(-512, -512, 1024, 1024), Orientation::landscape, OutputResolution::low);
    EXPECT_EQ(outputSize(CompositionDocumentSettings(square)), IntSize(640, 640));
}

} // namespace
} // namespace project_settings
