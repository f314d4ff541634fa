#pragma once

// The project screen in a window over a placeholder gallery, on a generated project with its media, with a store
// that keeps what it is given.
#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectView/ProjectViewController.hpp>

#include <StoredProject/StoredProject.hpp>

#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/StoredSources.hpp>
#include <Worker/WorkerServices.hpp>

#include <Model/VideoLayerPlacement.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/media/AudioOutput.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

namespace project_view {

using namespace std::chrono_literals;
using platform::async::MainQueue;
using platform::async::Promise;

// The generated project with its media, read through the installed sources.
struct GeneratedProject {
    stored_project::ProjectMedia media = stored_project::writeMedia();
    model::CompositionDocument document;

    explicit GeneratedProject(std::int64_t playheadTick)
        : document(stored_project::project(nullptr))
    {
        worker::installStoredSources(stored_project::memorySources(media, document.composition));
        static const worker::WorkerDispatch dispatch;
        document.composition = stored_project::withWorkers(document.composition,
            [](const model::ComposableElementWrapper& element) { return dispatch.makeWorker(element); });
        document.playheadTick = playheadTick;
        document.title = QStringLiteral("Generated");
    }
    ~GeneratedProject()
    {
        worker::installStoredSources({});
        stored_project::removeMedia(media, document.composition);
    }
};

class PlaceholderScreen : public platform::ui::ViewController { };

// The movies of the composition's video layers as the installed sources find them.
inline Promise<sequential_video_reader::VideoAssetLocator> installedVideoLocator(const model::Composition& composition)
{
    std::vector<QUuid> ids;
    std::vector<Promise<std::filesystem::path>> movies;
    for (const auto& placement : model::videoLayerPlacements(composition)) {
        ids.push_back(placement.layer.element.videoElement()->id());
        movies.push_back(worker::installedStoredSources().videos->loadVideoAsset(*placement.layer.element.videoElement()));
    }
    return Promise<std::filesystem::path>::all(std::move(movies))
        .then([ids](const std::vector<std::filesystem::path>& found) {
            return sequential_video_reader::VideoAssetLocator(
                [ids, found](const model::VideoElement& video) -> std::optional<std::filesystem::path> {
                    for (std::size_t index = 0; index < ids.size(); ++index) {
                        if (ids[index] == video.id()) {
                            return found[index];
                        }
                    }
                    return std::nullopt;
                });
        });
}

// A store that keeps what it was given; it fails while `failing` holds a message.
struct RecordingStore {
    std::vector<model::CompositionDocument> saved;
    std::optional<QString> failing;
    std::optional<model::GalleryDocument> gallery;
    common::NotificationCenter center;
    std::vector<common::Notification> posted;
    platform::reactive::DisposeBag bag;

    RecordingStore()
    {
        center.notifications(common::NotificationName::elementDocumentEdited)
            .subscribe([this](const common::Notification& notification) { posted.push_back(notification); })
            .disposed(bag);
    }

    ProjectViewServices services(ProjectViewServices base = {})
    {
        base.saveDocument = [this](const model::CompositionDocument& document) {
            if (failing) {
                throw std::runtime_error(failing->toStdString());
            }
            saved.push_back(document);
        };
        base.galleryDocument = [this](const model::CompositionDocument&) { return gallery; };
        base.notificationCenter = &center;
        if (!base.makeAudioOutput) {
            base.makeAudioOutput = &platform::media::makeNullAudioOutput;
        }
        return base;
    }
};

// The project screen pushed over a placeholder gallery in a window.
struct ProjectStage {
    explicit ProjectStage(const model::CompositionDocument& document, ProjectViewServices services = {},
        QSize size = { 480, 800 },
        record::RecordingServices recording = record::RecordingServices(&installedVideoLocator))
        : project(std::make_shared<ProjectViewController>(
            document, std::move(recording), store.services(std::move(services))))
    {
        gallery->setTitle(QStringLiteral("Gallery"));
        navigation->setNavigationBarHidden(true);
        window.resize(size);
        // Only tests that type make their window the active one (under a focus lock); the others leave it alone.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.setRootViewController(navigation);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        navigation->pushViewController(project, false);
        QApplication::processEvents();
    }

    // The canvas pixel of the project's frame (canvas coordinates from its top left).
    [[nodiscard]] QColor canvasPixel(QPoint framePixel) const
    {
        const QImage shown = project->metalView()->grabFramebuffer();
        const double scale = static_cast<double>(shown.width()) / stored_project::canvasWidth;
        return shown.pixelColor(QPointF(framePixel.x() * scale, framePixel.y() * scale).toPoint());
    }
    // Waits until every probe shows its colour at the tick (30 or 90).
    [[nodiscard]] bool shows(int tick) const
    {
        QString mismatch;
        const bool shown = MainQueue::runUntil(
            [&] {
                QApplication::processEvents();
                for (const auto& probe : stored_project::probes()) {
                    const QColor expected = tick == 30 ? probe.atTick30 : probe.atTick90;
                    const QColor shown = canvasPixel(probe.pixel);
                    if (std::abs(shown.red() - expected.red()) > 40 || std::abs(shown.green() - expected.green()) > 40
                        || std::abs(shown.blue() - expected.blue()) > 40) {
                        mismatch = QStringLiteral("%1 shows %2, not %3").arg(probe.layer, shown.name(), expected.name());
                        return false;
                    }
                }
                return true;
            },
            30s);
        if (!shown) {
            ADD_FAILURE() << mismatch.toStdString();
        }
        return shown;
    }

    RecordingStore store;
    std::shared_ptr<PlaceholderScreen> gallery = std::make_shared<PlaceholderScreen>();
    std::shared_ptr<platform::ui::NavigationController> navigation
        = std::make_shared<platform::ui::NavigationController>(gallery);
    platform::ui::WindowHost window;
    std::shared_ptr<ProjectViewController> project;
};

inline QMessageBox* openAlert()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

inline std::shared_ptr<worker::PdfElementWorker> pdfWorker(const ProjectViewController& project)
{
    for (const auto& layer : project.compositionDocument().composition.composedElements) {
        if (auto pdf = std::dynamic_pointer_cast<worker::PdfElementWorker>(layer.worker)) {
            return pdf;
        }
    }
    return nullptr;
}

} // namespace project_view
