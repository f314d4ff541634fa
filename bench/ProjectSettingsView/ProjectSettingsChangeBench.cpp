#include <ProjectSettingsView/ProjectSettingsTableViewController.hpp>

#include "ProjectValues.hpp"

#include <AppSettings/AppSettings.hpp>
#include <ComposerViewModel/ViewModelClock.hpp>
#include <OptionsView/OptionsTableViewController.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <Worker/DocumentEdits.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;
using composer_view_model::ComposerViewModel;
using project_settings_view::ProjectSettingsTableViewController;

constexpr int layerCount = 100;
// Rows of the aspect-ratio list: 4:3 and 16:9, taken in turn so that every choice changes the canvas.
constexpr std::array aspectRows { 2, 0 };

model::CompositionDocument hundredLayerProject()
{
    std::vector<model::ComposedElement> layers;
    for (int i = 0; i < layerCount; ++i) {
        layers.push_back(persistent_store_test::imageLayer(i));
    }
    return persistent_store_test::documentOf(persistent_store_test::compositionOf(std::move(layers)));
}

void canvasRebuildAlone(benchmark::State& state)
{
    project_settings::CameraDevices cameras;
    model::CompositionDocument document = hundredLayerProject();
    std::size_t turn = 0;
    for (auto _ : state) {
        document.aspectRatio = aspectRows[turn++ % 2] == 2 ? model::AspectRatio::ar4x3 : model::AspectRatio::ar16x9;
        const QRectF rect
            = project_settings::canvasRect(project_settings::CompositionDocumentSettings(document), nullptr, cameras);
        document = worker::settingCanvasFrame(document, rect);
        benchmark::DoNotOptimize(document);
    }
}

void aspectRatioThroughTheScreen(benchmark::State& state)
{
    QTemporaryDir folder;
    platform::settings::UserDefaults defaults(folder.filePath("settings.ini"));
    app_settings::AppSettings settings(defaults, QString("1.0"));
    project_settings::CameraDevices cameras;
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    auto viewModel = ComposerViewModel::create(composer_view_model::mainViewModelLabel,
        ComposerState { hundredLayerProject(), ComposerStateMutation::stateInitialized, {}, {} },
        { actions.asObservable() },
        composer_view_model::ViewModelEnvironment { composer_view_model::mainQueueClock(),
            [](const model::CompositionDocument&) { } });
    auto navigation = ProjectSettingsTableViewController::makeNavigationController(
        project_settings_view::ProjectSettingsEnvironment { &settings, &cameras, true, true });
    auto* screen = dynamic_cast<ProjectSettingsTableViewController*>(navigation->topViewController());
    screen->viewModel = viewModel;
    screen->view();
    platform::reactive::DisposeBag bag;
    screen->stateObservable()->subscribe([&](const ComposerStateAction& action) { actions.onNext(action); }).disposed(bag);
    const auto list = screen->makeOptions(ProjectSettingsTableViewController::List::aspectRatio);
    std::size_t turn = 0;
    for (auto _ : state) {
        list->selectionHandler(aspectRows[turn++ % 2]);
    }
    if (screen->aspectRatioLabel()->text().isEmpty()) {
        state.SkipWithError("the labels were not refreshed");
    }
}

// The same change sent to the view model directly: what the view model adds without the screen.
void aspectRatioThroughTheViewModel(benchmark::State& state)
{
    project_settings::CameraDevices cameras;
    platform::reactive::PublishSubject<ComposerStateAction> actions;
    auto viewModel = ComposerViewModel::create(composer_view_model::mainViewModelLabel,
        ComposerState { hundredLayerProject(), ComposerStateMutation::stateInitialized, {}, {} },
        { actions.asObservable() },
        composer_view_model::ViewModelEnvironment { composer_view_model::mainQueueClock(),
            [](const model::CompositionDocument&) { } });
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto option = aspectRows[turn++ % 2] == 2 ? app_settings::AspectRatioOption::ar4x3
                                                        : app_settings::AspectRatioOption::ar16x9;
        actions.onNext(project_settings_view::changeStateAction(
            { project_settings_view::ProjectSettingsChangeType::aspectRatio, option }, cameras));
    }
}

} // namespace

BENCHMARK(aspectRatioThroughTheViewModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(canvasRebuildAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(aspectRatioThroughTheScreen)->Unit(benchmark::kMicrosecond);
