#pragma once

#include <PersistentStore/PersistentStore.hpp>
#include <Worker/WorkerServices.hpp>

#include <Model/CompositionDocument.hpp>

#include <QColor>
#include <QPoint>
#include <QString>

#include <vector>

// A project that shows every element kind, each in a cell of its own on a 320 x 180 canvas, with its media written
// into a folder of the application's own data folder: the same project stored and read back, or built in memory.
namespace stored_project {

inline constexpr int canvasWidth = 320;
inline constexpr int canvasHeight = 180;
inline constexpr std::int64_t projectTicks = 180;

// What a frame of the project shows at a pixel (frame coordinates, y down) at ticks 30 and 90.
struct Probe {
    const char* layer;
    QPoint pixel;
    QColor atTick30;
    QColor atTick90;
};

// Every element kind but the camera, whose picture is the camera's own frame.
[[nodiscard]] const std::vector<Probe>& probes();
// Where the camera layer shows.
[[nodiscard]] QPoint cameraPixel();

// Where the media files are: a folder of its own inside Application Support.
struct ProjectMedia {
    QString folder;
    // The folder's path relative to Application Support, as locators name it.
    QString relativeFolder;
};

// Writes the picture, the PDF and the movie (red for 1.5 s, then blue, with a tone) into a new folder.
[[nodiscard]] ProjectMedia writeMedia();

// Removes the media folder and the PDF's asset folder.
void removeMedia(const ProjectMedia& media, const model::Composition& composition);

// The project; each layer gets its worker from `makeWorker` (null: none).
[[nodiscard]] model::CompositionDocument project(const persistent_store::MakeWorker& makeWorker);

// The document with its PDF layer three pages long, without page ticks, its pages of one colour each: blue, red
// and green.
[[nodiscard]] model::CompositionDocument withThreePagePdf(model::CompositionDocument document);

// The document with its PDF layer lasting two minutes instead of the project's three seconds: on a loaded machine a
// recording may be past those seconds by the time a test first sees it, and the arrow keys turn only the pages of
// layers present.
[[nodiscard]] model::CompositionDocument withLastingPdf(model::CompositionDocument document);

// The composition with a worker from the dispatch on every layer, nested layers first.
[[nodiscard]] model::Composition withWorkers(const model::Composition& composition,
    const std::function<std::shared_ptr<model::Worker>(const model::ComposableElementWrapper&)>& makeWorker);

// The locators of the media and the stored geometry of the drawings, for inserting the project. The PDF is copied
// into its element's asset folder (under the application's own data folder), where stored PDFs are read from.
[[nodiscard]] persistent_store::RecordCreationInputs recordInputs(
    const model::Composition& composition, const ProjectMedia& media);

// A store whose files are in `storeFolder` (no photo library, no sample projects, screen scale 1).
[[nodiscard]] persistent_store::PersistentStoreConfiguration storeConfiguration(const QString& storeFolder);

// Sources that read the media files straight from the folder and the drawings' geometry from memory: the
// project's media without a store.
[[nodiscard]] worker::StoredSources memorySources(const ProjectMedia& media, const model::Composition& composition);

} // namespace stored_project
