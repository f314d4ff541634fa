// Downloading and setting up a tutorial whose project carries a 100 MB clip, from the folder-backed cloud store,
// beside copying the same files with std::filesystem in the same run. Goal: the download and set-up take at most
// 1.5 times as long as the copy. Medians of three runs of ten; the machine's load changes the figures a lot.
#include <HelpView/TutorialUtilities.hpp>

#include <CloudKitFacade/CloudKitFacade.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <DocumentTestFixtures/RecordingDispatch.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/async/MainQueue.hpp>
#include <platform/cloud/FolderDatabase.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

namespace {

using namespace platform::cloud;
using platform::archive::ArchiveObject;

const char* projectJson = R"({"assetMap": ["E1000000-0000-4000-8000-000000000001", "picture.png",
    "D1000000-0000-4000-8000-000000000001", "drawing.data"],
    "compositionDocument": {"cameraDevice": "ultraWideCamera", "cameraPosition": "front", "captureType": "image",
    "gifFrameRate": 100, "isLocked": false, "isTutorial": true, "maxLayerCount": 4, "orientation": "landscape",
    "outputResolution": "medium", "playheadTick": 0, "selectedLayerIndex": 0, "viewCenter": [0, 0], "viewScale": 1,
    "composition": {"canvasFrame": [[-640, -360], [1280, 720]], "id": "C1000000-0000-4000-8000-000000000001",
    "composedElements": [
      {"audioLevel": 1, "element": {"imageElement": {"bounds": [[0, 0], [64, 48]], "id": "E1000000-0000-4000-8000-000000000001"}},
       "id": "A1000000-0000-4000-8000-000000000001", "isMasked": false, "isPersonSegmentationEnabled": false, "layerIndex": 0,
       "segmentedRenderingModel": {"anchor": [32, 24], "mirrored": false, "nodes": [{"location": [0, 0], "opacity": 1,
       "rotation": 0, "scale": [1, 1], "tick": 0}]}, "startTick": 0, "trimTick": 0},
      {"audioLevel": 1, "element": {"drawingSequence": {"drawings": [{"bounds": [[0, 0], [100, 80]],
       "id": "D1000000-0000-4000-8000-000000000001"}], "framesPerSecond": 12, "id": "E1000000-0000-4000-8000-000000000002",
       "stride": [0, 0]}}, "id": "A1000000-0000-4000-8000-000000000002", "isMasked": false,
       "isPersonSegmentationEnabled": false, "layerIndex": 1, "segmentedRenderingModel": {"anchor": [50, 40],
       "mirrored": false, "nodes": [{"location": [0, 0], "opacity": 1, "rotation": 0, "scale": [1, 1], "tick": 0}]},
       "startTick": 0, "trimTick": 0}]}}})";

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::abort();
    }
}

// A store holding the tutorial: its page, a picture and a drawing's data, and a 100 MB clip.
struct Published {
    QTemporaryDir source;
    QTemporaryDir cloud;
    std::shared_ptr<FolderDatabase> database = std::make_shared<FolderDatabase>(cloud.path());
    QStringList files;

    Published()
    {
        write(
            source.filePath(QStringLiteral("index.html")), "<html><body><video src='clip.webm'></video></body></html>");
        QByteArray clip(100 * 1024 * 1024, 0);
        std::mt19937 random(7);
        for (auto& byte : clip) {
            byte = static_cast<char>(random());
        }
        write(source.filePath(QStringLiteral("clip.webm")), clip);
        write(source.filePath(QStringLiteral("picture.png")), QByteArray(64 * 1024, 'p'));
        platform::archive::ObjectDictionary drawing;
        drawing.entries.emplace_back(ArchiveObject::string(QStringLiteral("indexType")), ArchiveObject::integer(0));
        write(source.filePath(QStringLiteral("drawing.data")),
            platform::archive::archivedData(ArchiveObject::dictionary(drawing)));
        write(source.filePath(QStringLiteral("project.json")), projectJson);
        files = { QStringLiteral("index.html"), QStringLiteral("clip.webm"), QStringLiteral("picture.png"),
            QStringLiteral("drawing.data"), QStringLiteral("project.json") };

        Record tutorial(QStringLiteral("Tutorial"), RecordID { QStringLiteral("t") });
        tutorial.set(QStringLiteral("html_ckAsset"), Asset { source.filePath(QStringLiteral("index.html")) });
        tutorial.set(QStringLiteral("projectRecordName"), QStringLiteral("p"));
        database->saveRecord(tutorial);
        Record project(QStringLiteral("Project"), RecordID { QStringLiteral("p") });
        project.set(QStringLiteral("document_json"), QString::fromUtf8(projectJson));
        project.set(QStringLiteral("assetRecordNames"),
            QStringList { QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3") });
        database->saveRecord(project);
        int number = 1;
        for (const char* name : { "clip.webm", "picture.png", "drawing.data" }) {
            Record asset(QStringLiteral("Asset"), RecordID { QStringLiteral("a") + QString::number(number++) });
            asset.set(QStringLiteral("name"), QString::fromLatin1(name));
            asset.set(QStringLiteral("data_ckAsset"), Asset { source.filePath(QString::fromLatin1(name)) });
            database->saveRecord(asset);
        }
    }
};

Published& published()
{
    static Published tutorial;
    return tutorial;
}

// The download alone, or with the project's set-up in a new temporary store.
void downloadTutorial(benchmark::State& state, bool withSetUp)
{
    auto& tutorial = published();
    QTemporaryDir support;
    auto store = [&] {
        persistent_store::PersistentStoreConfiguration configuration;
        configuration.applicationSupportDirectory = support.path();
        configuration.transformers = core_data_model::valueTransformers();
        configuration.screenScale = [] { return 1.0; };
        configuration.clipboardLayerUuid = [] { return std::optional<QString>(); };
        return std::make_unique<persistent_store::PersistentStore>(std::move(configuration));
    }();
    const document_test_fixtures::RecordingDispatch dispatch;
    const cloud_kit_facade::CloudKitFacade facade(tutorial.database);
    int round = 0;
    for (auto _ : state) {
        const QString folder = support.filePath(QStringLiteral("Tutorials/bench-%1").arg(round++));
        bool done = false;
        facade.downloadTutorial(QStringLiteral("t"), folder, {})
            .then([&] { done = true; })
            .catchError([&](std::exception_ptr) {
                state.SkipWithError("download failed");
                done = true;
            });
        platform::async::MainQueue::runUntil([&] { return done; }, std::chrono::minutes(5));
        if (!withSetUp) {
            state.PauseTiming();
            QDir(folder).removeRecursively();
            state.ResumeTiming();
            continue;
        }
        const auto document = help_view::TutorialUtilities::tutorialDocument(
            folder + QStringLiteral("/project.json"),
            [&](const QString& name) -> std::optional<QString> { return folder + QLatin1Char('/') + name; },
            QStringLiteral("Tutorials/bench"), dispatch, *store);
        benchmark::DoNotOptimize(document);
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
void BM_Download(benchmark::State& state)
{
    downloadTutorial(state, false);
}
BENCHMARK(BM_Download)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_DownloadAndSetUp(benchmark::State& state)
{
    downloadTutorial(state, true);
}
BENCHMARK(BM_DownloadAndSetUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_CopyTheSameFiles(benchmark::State& state)
{
    auto& tutorial = published();
    QTemporaryDir target;
    int round = 0;
    for (auto _ : state) {
        const std::filesystem::path folder = target.filePath(QStringLiteral("copy-%1").arg(round++)).toStdString();
        std::filesystem::create_directories(folder);
        for (const auto& name : tutorial.files) {
            std::filesystem::copy_file(tutorial.source.filePath(name).toStdString(), folder / name.toStdString());
        }
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyTheSameFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    published();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
