#include <ProjectSettings/ProjectSettings.hpp>

#include <Model/CompositionDocument.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace project_settings {
namespace {

using platform::hashing::hashOf;
using namespace model;

ProjectSettings base()
{
    return ProjectSettings(AspectRatio::ar4x3, CameraDevice::wideAngleCamera, CameraPosition::front, CaptureType::video,
        Orientation::landscape, OutputResolution::medium, std::nullopt);
}

TEST(ProjectSettings, EveryFieldTakesPartInEqualityAndHashing)
{
    const std::vector<std::function<void(ProjectSettings&)>> changes {
        [](ProjectSettings& s) { s.setAspectRatio(std::nullopt); },
        [](ProjectSettings& s) { s.setCameraDevice(CameraDevice::ultraWideCamera); },
        [](ProjectSettings& s) { s.setCameraPosition(CameraPosition::back); },
        [](ProjectSettings& s) { s.setCaptureType(CaptureType::gif); },
        [](ProjectSettings& s) { s.setOrientation(Orientation::portrait); },
        [](ProjectSettings& s) { s.setOutputResolution(OutputResolution::low); },
        [](ProjectSettings& s) { s.setVideoCameraResolution(VideoCameraResolution::res720p); },
    };
    EXPECT_EQ(base(), base());
    EXPECT_EQ(hashOf(base()), hashOf(base()));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        ProjectSettings changed = base();
        changes[i](changed);
        EXPECT_NE(changed, base()) << i;
        EXPECT_NE(hashOf(changed), hashOf(base())) << i;
    }
}

TEST(ProjectSettings, CopiesADocumentsSettings)
{
    const CompositionDocument document(Composition(QRectF(-288, -512, 576, 1024), {}, QUuid::createUuid()),
        std::nullopt, CameraDevice::telephotoCamera, CameraPosition::back, CaptureType::image, std::nullopt,
        defaultGifFrameRate, std::nullopt, std::nullopt, false, false, 10, Orientation::portrait,
        OutputResolution::high, 0, std::nullopt, 0, std::nullopt, std::nullopt, VideoCameraResolution::resVGA,
        std::nullopt, QPointF(), 1);
    const CompositionDocumentSettings view(document);
    EXPECT_EQ(view.compositionDocument(), &document);
    const ProjectSettings copy(view);
    EXPECT_EQ(copy,
        ProjectSettings(std::nullopt, CameraDevice::telephotoCamera, CameraPosition::back, CaptureType::image,
            Orientation::portrait, OutputResolution::high, VideoCameraResolution::resVGA));
    EXPECT_EQ(copy.compositionDocument(), nullptr);
}

} // namespace
} // namespace project_settings
