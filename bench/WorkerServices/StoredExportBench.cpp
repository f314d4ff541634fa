// Exporting a project of every element kind read back from the store (workers fed by the installed store
// services) beside the same composition built in memory (workers fed straight from the files), with the offline
// movie writer as the export benchmark uses it: H.264 at preset medium, CRF 20, 30 frames a second, with sound.
// Exports alternate in pairs in one run; each side's wall time is the median over the pairs, and "ratio" divides
// the stored side's by the memory side's (goal: at most 1.05, the store costing nothing in the frame loop).
// Documents are read and workers made outside the timing, after one untimed export of each; the sides take turns
// at going first. The load average is read before and after.
// PLUMO_STORED_EXPORT_PAIRS (12) sets the pairs. Needs a display (scripts/with-display). Every folder it writes is
// a temporary one, the application's data folders included.
#include "StoredProject/StoredProject.hpp"

#include <WorkerServices/StoreSources.hpp>

#include <Worker/ComposableElementWrapperExtensions.hpp>

#include <Camera/Camera.hpp>
#include <ProjectSettings/CameraDevices.hpp>
#include <Record/OfflineMovieWriter.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/CaptureSource.hpp>
#include <platform/objectstore/ObjectId.hpp>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

using platform::async::MainQueue;

int environmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).section(' ', 0, 0).toDouble() : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds the export of the composition took; negative when it failed.
double timedExport(const model::Composition& composition, const std::filesystem::path& output,
    const sequential_video_reader::VideoAssetLocator& locate)
{
    record::OfflineMovieSettings settings;
    settings.outputPath = output;
    settings.size = QSize(stored_project::canvasWidth * 2, stored_project::canvasHeight * 2);
    record::OfflineMovieWriter writer(composition, settings, locate);
    bool done = false;
    bool written = false;
    QElapsedTimer timer;
    timer.start();
    writer.write(std::make_shared<common::Canceler>(), {})
        .then([&](const std::filesystem::path&) { written = done = true; })
        .catchError([&](std::exception_ptr) { done = true; });
    MainQueue::runUntil([&] { return done; }, std::chrono::minutes(10));
    return written ? static_cast<double>(timer.nsecsElapsed()) / 1e9 : -1;
}

void StoredProjectExportAgainstMemory(benchmark::State& state)
{
    // The application's data folders (where the media and the PDF's asset folder go) live in a temporary folder.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QTemporaryDir storeFolder;
    QTemporaryDir output;
    const int pairs = environmentNumber("PLUMO_STORED_EXPORT_PAIRS", 12);

    const stored_project::ProjectMedia media = stored_project::writeMedia();
    const model::CompositionDocument values = stored_project::project(nullptr);
    persistent_store::PersistentStore store(stored_project::storeConfiguration(storeFolder.path()));
    model::CompositionDocument stored = values;
    store.insertCompositionDocument(
        stored, stored_project::recordInputs(stored.composition, media), store.mainStoreIdentifier());
    const auto storedId = store.persistentStoreId(
        stored.persistentStoreId()->objectIdentifier<platform::objectstore::ObjectId>()->uriRepresentation(),
        store.mainStoreIdentifier());
    worker_services::installStoreSources(store);

    // One synthetic camera for both sides.
    auto made = std::make_unique<platform::media::SyntheticCaptureSource>(
        platform::media::SyntheticCaptureSource::defaultDevices(), true);
    auto* source = made.get();
    project_settings::CameraDevices devices;
    devices.discover(*made);
    camera::Camera camera(std::move(made), devices);
    bool configured = false;
    camera.configureSession(camera.captureDevice(model::CameraDevice::wideAngleCamera, model::CameraPosition::back))
        .then([&] { configured = true; });
    source->emitFrame(1.0);
    MainQueue::runUntil([&] { return configured && camera.currentTexture(); }, std::chrono::seconds(30));

    worker::WorkerServices fromFiles = { .camera = &camera };
    const worker::StoredSources files = stored_project::memorySources(media, values.composition);
    fromFiles.storedImages = files.images;
    fromFiles.storedVideos = files.videos;
    fromFiles.storedPdfPages = files.pdfPages;
    fromFiles.storedDrawings = files.drawings;
    const worker::WorkerDispatch memoryDispatch(fromFiles);
    const worker::WorkerDispatch storeDispatch(worker::WorkerServices { .camera = &camera });
    const std::filesystem::path movie = (media.folder + "/clip.mov").toStdString();
    const sequential_video_reader::VideoAssetLocator locate
        = [movie](const model::VideoElement&) { return std::optional(movie); };

    const auto memoryComposition = [&] {
        return stored_project::withWorkers(values.composition,
            [&](const model::ComposableElementWrapper& element) { return memoryDispatch.makeWorker(element); });
    };
    const auto storedComposition = [&] {
        return store
            .compositionDocument(*storedId,
                [&](const model::ComposableElementWrapper& element) { return storeDispatch.makeWorker(element); })
            .composition;
    };
    const auto memoryMovie = output.filePath("memory.mov").toStdString();
    const auto storedMovie = output.filePath("stored.mov").toStdString();
    // One export of each before timing: the first export of a process pays for the GPU programs and the codecs.
    if (timedExport(memoryComposition(), memoryMovie, locate) < 0
        || timedExport(storedComposition(), storedMovie, locate) < 0) {
        state.SkipWithError("an export failed");
        return;
    }

    for (auto _ : state) {
        const double loadBefore = loadAverage();
        std::vector<double> memoryTimes;
        std::vector<double> storedTimes;
        for (int pair = 0; pair < pairs; ++pair) {
            const model::Composition inMemory = memoryComposition();
            const model::Composition fromStore = storedComposition();
            // Each side goes first in every other pair.
            double memoryTime = 0;
            double storedTime = 0;
            if (pair % 2 == 0) {
                memoryTime = timedExport(inMemory, memoryMovie, locate);
                storedTime = timedExport(fromStore, storedMovie, locate);
            } else {
                storedTime = timedExport(fromStore, storedMovie, locate);
                memoryTime = timedExport(inMemory, memoryMovie, locate);
            }
            if (memoryTime < 0 || storedTime < 0) {
                state.SkipWithError("an export failed");
                return;
            }
            memoryTimes.push_back(memoryTime);
            storedTimes.push_back(storedTime);
        }
        state.SetIterationTime(median(storedTimes));
        state.counters["memory_s"] = median(memoryTimes);
        state.counters["stored_s"] = median(storedTimes);
        state.counters["ratio"] = median(storedTimes) / median(memoryTimes);
        state.counters["load_before"] = loadBefore;
        state.counters["load_after"] = loadAverage();
    }
    worker::installStoredSources({});
}

BENCHMARK(StoredProjectExportAgainstMemory)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace
