#pragma once

#include "RecordingTestHost.hpp"
#include "RecordingTestMedia.hpp"

#include <Record/RecordingServices.hpp>

#include <MemoryManager/MemoryManager.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/reactive/Scheduler.hpp>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace record::testing {

// A recording engine's services in a test: a red-then-blue clip as the movie of every video layer, a synthetic
// camera (driven by the test unless `manualCamera` is false), a virtual clock for the countdowns and frame timers,
// alerts noted instead of shown and a temporary folder of its own; the host notes what the engine asks of it.
class RecordingFixture : public ::testing::Test {
protected:
    explicit RecordingFixture(QSize clipSize = { 96, 64 }, double clipSeconds = 3, bool manualCamera = true)
        : clip(writeRedThenBlueClip(media.path(), clipSize, clipSeconds))
        , camera(manualCamera)
    {
        workerServices.storedVideos = std::make_shared<FixedVideo>(clip);
        workerServices.camera = camera.camera.get();
        services.camera = camera.camera.get();
        services.scheduler = &clock;
        services.presentAlert = alerts.presenter();
        services.temporaryFolder = temporary.path().toStdString();
    }

    [[nodiscard]] std::vector<std::filesystem::path> temporaryFiles() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(temporary.path().toStdString())) {
            files.push_back(entry.path());
        }
        return files;
    }

    QTemporaryDir media;
    std::filesystem::path clip;
    QTemporaryDir temporary;
    SyntheticCamera camera;
    worker::WorkerServices workerServices;
    platform::reactive::VirtualTimeScheduler clock;
    ShownAlerts alerts;
    RecordingServices services { fixedVideoLocation(clip) };
    std::shared_ptr<RecordingTestHost> host = std::make_shared<RecordingTestHost>();
    std::shared_ptr<memory_manager::MemoryManager> memory = std::make_shared<memory_manager::MemoryManager>();
};

} // namespace record::testing
