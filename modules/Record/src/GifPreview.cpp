#include "Record/GifPreview.hpp"

#include "PreviewAlerts.hpp"
#include "PreviewToolbarButton.hpp"

#include <Record/PreviewWelcomeViewController.hpp>

#include <platform/async/MainQueue.hpp>

#include <cstdio>
#include <system_error>

namespace record {

using platform::async::Promise;
using platform::reactive::Unit;

namespace {

void showGifReadyMessage(const std::shared_ptr<GifToolbarViewController>& toolbar,
    const std::shared_ptr<GifCanvasViewController>& canvas, const std::filesystem::path& fileUrl,
    const std::optional<QString>& title, const SavedFlag& hasSavedGif, platform::reactive::DisposeBag& disposeBag)
{
    auto delegate = std::make_shared<WelcomeViewTransitioningDelegate>();
    auto panel = std::make_shared<PreviewWelcomeViewController>(
        QStringLiteral("Your GIF is ready!"), static_cast<int>(PreviewWelcomeButtons::save));
    panel->setModalPresentationStyle(platform::ui::PresentationStyle::custom);
    panel->setTransitioningDelegate(delegate);
    panel->setPreferredContentSize(PreviewWelcomeViewController::preferredSize);
    // Only the presentation's completion keeps the transitioning delegate.
    toolbar->presentRaisingFloatingPlayer(panel, true, [delegate] {});
    if (const auto& save = panel->saveButtonObservable()) {
        save->take(1)
            .subscribe([weakToolbar = std::weak_ptr(toolbar), weakCanvas = std::weak_ptr(canvas), fileUrl, title,
                           hasSavedGif](Unit) {
                const auto toolbar = weakToolbar.lock();
                if (!toolbar) {
                    return;
                }
                toolbar->dismiss(true, [weakToolbar, weakCanvas, fileUrl, title, hasSavedGif] {
                    const auto toolbar = weakToolbar.lock();
                    const auto canvas = weakCanvas.lock();
                    if (toolbar && canvas) {
                        shareGif(canvas, fileUrl, title, toolbar, hasSavedGif);
                    }
                });
            })
            .disposed(disposeBag);
    }
}

Promise<bool> confirmGifDeletion(const std::shared_ptr<GifToolbarViewController>& toolbar)
{
    return confirmDeletion(*toolbar, QStringLiteral("preview.gif-warning.message"),
        QStringLiteral("Message for an action sheet warning that the GIF has not been saved"),
        QStringLiteral("preview.gif-warning-delete.option"),
        QStringLiteral("Option to delete the GIF in a preview action sheet"));
}

void handleGifDone(const std::shared_ptr<GifToolbarViewController>& toolbar, const std::filesystem::path& fileUrl,
    const SavedFlag& hasSavedGif, const platform::async::Resolver<void>& resolver)
{
    const auto finish = [fileUrl, resolver] { removeGifFile(fileUrl, [resolver] { resolver.fulfill(); }); };
    if (*hasSavedGif) {
        finish();
        return;
    }
    confirmGifDeletion(toolbar).then([finish](bool confirmed) {
        if (confirmed) {
            finish();
        }
    });
}

} // namespace

Promise<void> runGifPreview(const std::shared_ptr<GifToolbarViewController>& toolbar,
    const std::shared_ptr<GifCanvasViewController>& canvas, const std::filesystem::path& fileUrl,
    const std::optional<QString>& title, const SavedFlag& hasSavedGif, platform::reactive::DisposeBag& disposeBag)
{
    showGifReadyMessage(toolbar, canvas, fileUrl, title, hasSavedGif, disposeBag);
    auto [promise, resolver] = Promise<void>::pending();
    // The subscriptions hold the toolbar weakly: its own button's stream would otherwise keep it, and release it
    // while the button's view tree is being destroyed.
    toolbar->doneButtonObservable()
        .subscribe([weakToolbar = std::weak_ptr(toolbar), fileUrl, hasSavedGif, resolver = resolver](Unit) {
            if (const auto toolbar = weakToolbar.lock()) {
                handleGifDone(toolbar, fileUrl, hasSavedGif, resolver);
            }
        })
        .disposed(disposeBag);
    return promise;
}

void shareGif(const std::shared_ptr<GifCanvasViewController>& canvas, const std::filesystem::path& fileUrl,
    const std::optional<QString>& title, const std::shared_ptr<GifToolbarViewController>& toolbar,
    const SavedFlag& hasSavedGif)
{
    canvas->imageView()->stopAnimating();
    const bool moved = minimizeFloatingPlayer();
    auto sheet = std::make_shared<platform::ui::ShareSheet>(
        platform::ui::ShareItem::file(fileUrl, QStringLiteral("image/gif")).titled(title));
    const std::weak_ptr<GifCanvasViewController> weakCanvas = canvas;
    const std::weak_ptr<GifToolbarViewController> weakToolbar = toolbar;
    sheet->setCompletionWithItemsHandler(
        [weakCanvas, weakToolbar, hasSavedGif, moved](
            std::optional<platform::ui::ShareActivityType>, bool completed, std::optional<QString> error) {
            const auto canvas = weakCanvas.lock();
            const auto toolbar = weakToolbar.lock();
            if (canvas && toolbar) {
                handleGifShareCompletion(canvas, toolbar, hasSavedGif, moved, completed, error);
            }
        });
    sheet->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
    sheet->popoverOptions().sourceView = toolbar->activityButton();
    sheet->popoverOptions().permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::down);
    toolbar->presentRaisingFloatingPlayer(sheet, true);
}

void handleGifShareCompletion(const std::shared_ptr<GifCanvasViewController>& canvas,
    const std::shared_ptr<GifToolbarViewController>& toolbar, const SavedFlag& hasSavedGif, bool floatingPlayerMoved,
    bool completed, const std::optional<QString>& error)
{
    showExportResult(
        *toolbar, completed, error, { QStringLiteral("preview.gif-export-success.message"), record_keys::gifExportFailure });
    restoreFloatingPlayerIfMinimized(floatingPlayerMoved);
    *hasSavedGif = *hasSavedGif || completed;
    canvas->imageView()->startAnimating();
}

void removeGifFile(const std::filesystem::path& fileUrl, const std::function<void()>& continuation)
{
    std::error_code error;
    std::filesystem::remove(fileUrl, error);
    if (error) {
        std::fprintf(stderr, "Removing the GIF %s: %s\n", fileUrl.string().c_str(), error.message().c_str());
    }
    continuation();
}

} // namespace record
