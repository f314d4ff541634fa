#pragma once

#include <Common/Cancellation.hpp>
#include <Common/NotificationCenter.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <platform/async/Promise.hpp>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace project_view {

// What the project screen needs from outside; an absent member means the application's own.
struct ProjectViewServices {
    // Opens the document over the view (a progress overlay while the pictures are cached); the canceler stops it.
    std::function<platform::async::Promise<void>(
        const model::CompositionDocument&, QWidget&, std::shared_ptr<common::Canceler>)>
        load;
    // Writes the document to its store; throws when that fails.
    std::function<void(const model::CompositionDocument&)> saveDocument;
    // The gallery entry of the stored document, if it has one; throws when the store cannot be read.
    std::function<std::optional<model::GalleryDocument>(const model::CompositionDocument&)> galleryDocument;
    common::NotificationCenter* notificationCenter = nullptr;

    // The members left absent filled with the application's: the composition loader, the shared store and the
    // default notification centre.
    [[nodiscard]] ProjectViewServices resolved() const;
};

} // namespace project_view
