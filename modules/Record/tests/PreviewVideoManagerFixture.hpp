#pragma once

#include "ComposedElementTestSupport.hpp"
#include "MediaTestClips.hpp"
#include "PreviewToolbarButton.hpp"
#include "PulledAudioOutput.hpp"

#include <Record/PreviewVideoManager.hpp>

#include <Model/CameraElement.hpp>
#include <Model/VideoElement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QVBoxLayout>

#include <gtest/gtest.h>

// A preview manager over a recording the test writes, its two screens in a window, as the record engine shows them.
namespace record::preview_testing {

using platform::async::MainQueue;

inline constexpr std::chrono::seconds patience { 60 };

inline model::ComposedElement layer(
    model::ComposableElementWrapper element, std::int64_t startTick, std::int64_t duration)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, std::move(element), QUuid::createUuid(), false, 0,
        nullptr, nullptr, std::make_shared<model::testing::StillMotion<>>(duration), startTick, std::nullopt, 0,
        nullptr);
}

inline model::CompositionDocument document(std::vector<model::ComposedElement> layers)
{
    return model::CompositionDocument(
        model::Composition(QRectF(-32, -24, 64, 48), std::move(layers), QUuid::createUuid()), std::nullopt,
        model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video, std::nullopt,
        model::GifFrameRate::cs8, std::nullopt, std::nullopt, false, false, 3, model::Orientation::landscape,
        model::OutputResolution::highest, 0, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        QPointF(), 1);
}

// The two screens of a preview, the canvas over the toolbar, in a window.
class PreviewScreen : public platform::ui::ViewController {
public:
    PreviewScreen(std::shared_ptr<ViewController> canvas, std::shared_ptr<ViewController> toolbar)
        : canvas_(std::move(canvas))
        , toolbar_(std::move(toolbar))
    {
    }

protected:
    void viewDidLoad() override
    {
        auto* layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* canvasArea = new QWidget;
        auto* toolbarArea = new QWidget;
        toolbarArea->setFixedHeight(60);
        layout->addWidget(canvasArea, 1);
        layout->addWidget(toolbarArea);
        embedChild(canvas_, canvasArea);
        embedChild(toolbar_, toolbarArea);
    }

private:
    std::shared_ptr<ViewController> canvas_;
    std::shared_ptr<ViewController> toolbar_;
};

class PreviewVideoManagerTest : public ::testing::Test {
protected:
    void open(const std::filesystem::path& movie, model::CompositionDocument project,
        std::shared_ptr<composition_audio_reader::CompositionAudioReader> reader = nullptr)
    {
        manager = PreviewVideoManager::make(std::move(project), std::move(reader), movie, [this] {
            auto output = std::make_unique<media_test::PulledAudioOutput>();
            sound = output.get();
            return output;
        });
        host.setRootViewController(
            std::make_shared<PreviewScreen>(manager->canvasViewController(), manager->toolbarViewController()));
        host.resize(640, 480);
        host.show();
        doneSubscription = manager->doneObservable().subscribe([this](platform::reactive::Unit) { ++dones; });
        bool loaded = false;
        manager->loadAsset().then([&] { loaded = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return loaded; }, patience));
    }

    void TearDown() override { doneSubscription.dispose(); }

    bool waitUntilReady()
    {
        return MainQueue::runUntil([&] { return toolbar().playButton()->isEnabled(); }, patience);
    }

    PreviewVideoToolbarViewController& toolbar() { return *manager->toolbarViewController(); }

    media_test::ScratchFolder folder;
    // Two seconds of frames with the microphone's 1 kHz tone, as a recording leaves them.
    std::filesystem::path recording
        = media_test::writeClip(folder.file("recording.mov"), { .frameCount = 60, .frameRate = 30, .withTone = true });
    std::filesystem::path prerecorded = media_test::writeToneWav(folder.file("layer.wav"), 44100, 2, 2.0, 1000.0, 1.0F);
    platform::ui::WindowHost host;
    std::shared_ptr<PreviewVideoManager> manager;
    media_test::PulledAudioOutput* sound = nullptr;
    platform::reactive::Disposable doneSubscription;
    int dones = 0;
};

} // namespace record::preview_testing
