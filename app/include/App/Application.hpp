#pragma once

#include "App/AppDelegate.hpp"
#include "App/SceneDelegate.hpp"
#include "App/TerminationSignals.hpp"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCoreApplication;

namespace app {

inline const QString applicationName = QStringLiteral("plumo3");

// Names the application so that settings and folders land under "plumo3", and gives it its version.
void configureApplicationIdentity();

// Empties the mask tool's saved buffers of the last run ("MaskToolBuffers" in Caches); before any document is read.
void removeMaskToolBuffers();

// Removes what exports killed half-way, the recordings and exported movies of previews a previous run could not
// clean up, the copies its share sheets opened in other applications, the copies of files picked for projects and
// the working folders of project exports and imports, from the temporary folder (after
// configureApplicationIdentity, and only while holding the DataFolderLock: a running instance may still be using
// them).
void removeStaleExportFiles();

// Removes the working folders of project exports and imports from the temporary folder, with the packages they
// hold for share sheets still open (the DataFolderLock's holder only, as it quits).
void removeWorkingFolders();

// Removes the media (asset folders, mask files) that a run killed half-way noted and wrote for a project it never
// stored (a migration, a package import, an add), before this run starts any (only while holding the
// DataFolderLock: a running instance notes its media as its own).
void removeOrphanedAssetFolders();

// The services every screen stands on, once (after configureApplicationIdentity): the English texts, and the
// persistent store as the source of every worker's and thumbnail's media. Throws the store's
// core_data_model::StoreLoadException when the main store cannot be opened.
void installServices(QCoreApplication& application);

// The activity a command line names with "--activity FILE"; none without one, or when the file holds none.
[[nodiscard]] std::optional<app_feature::UserActivity> commandLineActivity(const QStringList& arguments);

// The running application, from the launch sequence to the shown window (after configureApplicationIdentity):
// the launch steps, the start-up clean-ups, the services, the orphaned asset folders, then the window with the last
// run's screens. Quitting (Ctrl+Q, the last window closed, SIGTERM or SIGINT) saves the open screens and the main store
// and removes the working folders of project exports and imports; going inactive saves the screens. Throws the store's
// exception when the main store cannot be opened.
class RunningApplication : public QObject {
    Q_OBJECT

public:
    RunningApplication(QCoreApplication& application, const QStringList& arguments,
        LaunchServices launchServices = LaunchServices::standard());
    ~RunningApplication() override;

    [[nodiscard]] AppDelegate& delegate() { return delegate_; }
    [[nodiscard]] SceneDelegate& scene() { return *scene_; }

private:
    AppDelegate delegate_;
    std::unique_ptr<SceneDelegate> scene_;
    TerminationSignals terminationSignals_;
};

} // namespace app
