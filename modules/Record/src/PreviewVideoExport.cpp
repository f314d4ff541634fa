// The preview's share flow: the movie exported with the current levels, handed to the share sheet, and the
// outcome reported.
#include "Record/MovieExportFormat.hpp"
#include "Record/PreviewFiles.hpp"
#include "Record/PreviewVideoError.hpp"
#include "Record/PreviewVideoManager.hpp"

#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"

#include <AppSettings/AppSettings.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/files/StandardFolders.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <QMimeDatabase>

namespace record {

using platform::async::MainQueue;
using platform::async::Promise;
using platform::async::Resolver;

namespace {

constexpr std::chrono::milliseconds progressInterval { 40 };

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromStdString(failure.what());
    } catch (...) {
        return QString::fromStdString(describe(PreviewVideoError::unknownExportError));
    }
}

} // namespace

platform::ui::ShareSheet* PreviewVideoManager::presentedShareSheet() const
{
    return dynamic_cast<platform::ui::ShareSheet*>(_toolbarViewController->presentedViewController());
}

void PreviewVideoManager::exportAndShare()
{
    if (isPlaying()) {
        togglePlayback();
    }
    if (presentedAudioMixer() != nullptr) {
        _toolbarViewController->dismiss(true);
    }
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    exportMovie()
        .then([weak](const std::filesystem::path& url) {
            // An export that Done stopped too late still ends the preview, not in a share sheet.
            const auto self = weak.lock();
            if (self && !self->exportCancelledByDone_) {
                self->presentShareSheet(url);
            }
        })
        .catchError([weak](const std::exception_ptr& error) {
            // The panel has gone and the toolbar is back by now; Done's own cancelling needs no word.
            const auto self = weak.lock();
            if (self && !self->exportCancelledByDone_) {
                self->showShareResult(false, describe(error));
            }
        });
}

Promise<std::filesystem::path> PreviewVideoManager::exportMovie()
{
    auto pending = Promise<std::filesystem::path>::pending();
    const auto promise = pending.first;
    const auto resolver = pending.second;
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    MainQueue::async([weak, resolver] {
        const auto self = weak.lock();
        if (!self) {
            resolver.reject(PreviewVideoException(PreviewVideoError::nilSelf));
            return;
        }
        if (!self->_avCompositionInfo) {
            resolver.fulfill(self->_videoURL);
            return;
        }
        if (self->_exportSession) {
            // One export at a time: this one asks again once the running one has ended.
            self->afterExport([weak, resolver] {
                if (const auto manager = weak.lock()) {
                    resolver.resolve(manager->exportMovie());
                } else {
                    resolver.reject(PreviewVideoException(PreviewVideoError::nilSelf));
                }
            });
            return;
        }
        if (self->_audioMixNeedsUpdate) {
            self->updateAudioMix();
        }
        if (self->_outputURL) {
            if (!self->_audioMixHasBeenUpdated) {
                resolver.fulfill(*self->_outputURL);
                return;
            }
            removePreviewFile(*self->_outputURL);
            self->_outputURL.reset();
        }
        std::filesystem::path folder;
        try {
            folder = platform::files::temporaryFolder().toStdString();
        } catch (...) {
            resolver.reject(std::current_exception());
            return;
        }
        const MovieExportFormat format = movieExportFormat(
            self->_compositionDocument.videoFileFormat.value_or(app_settings::AppSettings::shared().videoFileFormat()));
        self->startExport(format, newPreviewFilePath(folder, format.fileExtension), resolver);
    });
    return promise;
}

void PreviewVideoManager::startExport(const MovieExportFormat& format, const std::filesystem::path& outputURL,
    const Resolver<std::filesystem::path>& resolver)
{
    auto session = std::make_shared<platform::media::MovieExporter>(_avCompositionInfo->avComposition);
    session->setContainer(format.container);
    session->setVideoCodec(format.codec);
    session->setOutputPath(outputURL);
    _outputURL = outputURL;
    session->setAudioMix(_audioMix.value_or(platform::media::AudioMix {}));
    _audioMixHasBeenUpdated = false;
    _exportSession = session;

    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    const std::weak_ptr<platform::media::MovieExporter> weakSession = session;
    exportProgressTimer_ = std::make_unique<QTimer>();
    exportProgressTimer_->setInterval(progressInterval);
    QObject::connect(exportProgressTimer_.get(), &QTimer::timeout, exportProgressTimer_.get(), [weak, weakSession] {
        const auto self = weak.lock();
        const auto running = weakSession.lock();
        if (self && running) {
            self->_canvasViewController->setProgress(running->progress());
        }
    });
    exportProgressTimer_->start();

    _toolbarViewController->setEnabled(false);
    _canvasViewController->setProgress(0);
    _canvasViewController->progressContainerView()->show();
    exportCancelledByDone_ = false;

    // The completion comes on the export's own thread.
    session->exportAsynchronously([weak, resolver] {
        MainQueue::async([weak, resolver] {
            if (const auto self = weak.lock()) {
                self->exportEnded(resolver);
            } else {
                resolver.reject(PreviewVideoException(PreviewVideoError::nilSelf));
            }
        });
    });
}

void PreviewVideoManager::exportEnded(const Resolver<std::filesystem::path>& resolver)
{
    exportProgressTimer_.reset();
    const auto session = std::move(_exportSession);
    _exportSession.reset();
    if (session->status() == platform::media::ExportStatus::completed) {
        resolver.fulfill(session->outputPath());
    } else {
        // Nothing was written: a later share must not offer the missing file.
        _outputURL.reset();
        resolver.reject(session->error()
                ? session->error()
                : std::make_exception_ptr(PreviewVideoException(PreviewVideoError::unknownExportError)));
    }
    _canvasViewController->progressContainerView()->hide();
    _toolbarViewController->setEnabled(true);
    auto handlers = std::move(exportEndHandlers_);
    exportEndHandlers_.clear();
    for (auto& handler : handlers) {
        handler();
    }
}

void PreviewVideoManager::afterExport(std::function<void()> handler)
{
    if (_exportSession) {
        exportEndHandlers_.push_back(std::move(handler));
    } else {
        handler();
    }
}

void PreviewVideoManager::presentShareSheet(const std::filesystem::path& url)
{
    const bool floatingPlayerMoved = minimizeFloatingPlayer();
    const QString mimeType
        = QMimeDatabase().mimeTypeForFile(QString::fromStdString(url.string()), QMimeDatabase::MatchExtension).name();
    auto sheet = std::make_shared<platform::ui::ShareSheet>(
        platform::ui::ShareItem::file(url, mimeType).titled(_compositionDocument.title));
    sheet->popoverOptions().sourceView = _toolbarViewController->activityButton();
    sheet->popoverOptions().permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::down);
    const std::weak_ptr<PreviewVideoManager> weak = weak_from_this();
    sheet->setCompletionWithItemsHandler([weak, floatingPlayerMoved](std::optional<platform::ui::ShareActivityType>,
                                             bool completed, std::optional<QString> error) {
        if (const auto self = weak.lock()) {
            self->showShareResult(completed, error);
        }
        restoreFloatingPlayerIfMinimized(floatingPlayerMoved);
    });
    _toolbarViewController->presentRaisingFloatingPlayer(sheet, true);
}

void PreviewVideoManager::showShareResult(bool completed, const std::optional<QString>& error)
{
    // Any activity that completed counts: the movie went somewhere.
    _hasSavedVideo = _hasSavedVideo || completed;
    showExportResult(*_toolbarViewController, completed, error,
        { QStringLiteral("preview.video-export-success.message"), record_keys::videoExportFailure });
}

} // namespace record
