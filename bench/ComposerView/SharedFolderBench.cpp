// The shared folder reloaded with 1,000 files, each with a desktop thumbnail (found and read when a cell shows it),
// beside listing and stat-ing the same folder alone (readdir and one statx per entry), in one run: a reload of a
// manager that has seen the folder, and the first reload of a new one.
#include <ComposerView/AppGroupManager.hpp>

#include <DesktopThumbnails.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int fileCount = 1000;

// 1,000 small documents, and a 256-point thumbnail of each where a desktop thumbnailer leaves it.
struct SharedFolder {
    QTemporaryDir folder;
    QTemporaryDir cache;

    SharedFolder()
    {
        QImage image(256, 256, QImage::Format_RGB32);
        for (int index = 0; index < fileCount; ++index) {
            const QString path = folder.filePath(QStringLiteral("drawing-%1.fn").arg(index));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(1024, char(index)));
            file.close();
            image.fill(QColor::fromHsv(index % 360, 160, 220));
            composer_view_test::writeDesktopThumbnail(
                cache.path(), QStringLiteral("large"), path, image, QFileInfo(path).lastModified().toSecsSinceEpoch());
        }
    }
};

SharedFolder& sharedFolder()
{
    static SharedFolder folder;
    return folder;
}

void BM_SharedFolderReload(benchmark::State& state)
{
    SharedFolder& shared = sharedFolder();
    QImage placeholder(8, 8, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    const auto manager = composer_view::AppGroupManager::make({ shared.folder.path(), shared.cache.path() }, placeholder);
    for (auto _ : state) {
        manager->reloadURLs();
        benchmark::DoNotOptimize(manager->urls().data());
    }
    if (manager->urls().size() != fileCount) {
        state.SkipWithError("not every file was listed");
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

// The first reload of a new manager: every file's thumbnail name is worked out.
void BM_SharedFolderFirstReload(benchmark::State& state)
{
    SharedFolder& shared = sharedFolder();
    QImage placeholder(8, 8, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    for (auto _ : state) {
        const auto manager
            = composer_view::AppGroupManager::make({ shared.folder.path(), shared.cache.path() }, placeholder);
        manager->reloadURLs();
        benchmark::DoNotOptimize(manager->urls().data());
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

void BM_ListAndStatAlone(benchmark::State& state)
{
    const QByteArray folder = QFile::encodeName(sharedFolder().folder.path()) + '/';
    for (auto _ : state) {
        DIR* directory = ::opendir(folder.constData());
        int files = 0;
        while (const dirent* entry = ::readdir(directory)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            struct statx status { };
            const QByteArray path = folder + entry->d_name;
            if (::statx(AT_FDCWD, path.constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &status) == 0
                && S_ISREG(status.stx_mode)) {
                ++files;
            }
        }
        ::closedir(directory);
        benchmark::DoNotOptimize(files);
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

} // namespace

BENCHMARK(BM_ListAndStatAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedFolderReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedFolderFirstReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAndStatAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedFolderReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedFolderFirstReload)->Unit(benchmark::kMillisecond);
