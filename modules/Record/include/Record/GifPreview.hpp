#pragma once

#include <Record/GifCanvasViewController.hpp>
#include <Record/GifToolbarViewController.hpp>

#include <platform/async/Promise.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ShareSheet.hpp>

#include <filesystem>
#include <memory>
#include <optional>

namespace record {

// Whether the GIF went to any activity of the share sheet; shared by the share and Done handlers of one preview.
using SavedFlag = std::shared_ptr<bool>;

// Shows "Your GIF is ready!", then waits for Done: at once when the GIF was shared, else after the user chose to
// delete it in the warning. Fulfilled once the file is removed. Subscriptions go into `disposeBag`.
// `title` is the project's, under which the GIF is saved.
platform::async::Promise<void> runGifPreview(const std::shared_ptr<GifToolbarViewController>& toolbar,
    const std::shared_ptr<GifCanvasViewController>& canvas, const std::filesystem::path& fileUrl,
    const std::optional<QString>& title, const SavedFlag& hasSavedGif, platform::reactive::DisposeBag& disposeBag);

// Opens the share sheet for the file over the Save button, named after the project's title: the animation stops
// and the floating tutorial player steps aside while it shows.
void shareGif(const std::shared_ptr<GifCanvasViewController>& canvas, const std::filesystem::path& fileUrl,
    const std::optional<QString>& title, const std::shared_ptr<GifToolbarViewController>& toolbar,
    const SavedFlag& hasSavedGif);

// After the share sheet: the result alert, the floating player restored when it moved, the saved flag, the
// animation again.
void handleGifShareCompletion(const std::shared_ptr<GifCanvasViewController>& canvas,
    const std::shared_ptr<GifToolbarViewController>& toolbar, const SavedFlag& hasSavedGif, bool floatingPlayerMoved,
    bool completed, const std::optional<QString>& error);

// Removes the file (a failure goes to the console) and continues either way.
void removeGifFile(const std::filesystem::path& fileUrl, const std::function<void()>& continuation);

} // namespace record
