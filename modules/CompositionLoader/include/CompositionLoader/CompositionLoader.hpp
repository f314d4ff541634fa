#pragma once

#include <Common/Cancellation.hpp>
#include <Model/ComposableElementWrapper.hpp>
#include <Model/CompositionDocument.hpp>
#include <Worker/WorkerServices.hpp>

#include <platform/async/Promise.hpp>
#include <platform/errors/CodedException.hpp>

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

namespace composition_loader {

enum class CacheImagesError { loadCanceled };
std::string describe(CacheImagesError error);
using CacheImagesException = platform::errors::CodedException<CacheImagesError>;

// Puts the picture of one element into the image cache (a still's pixels, a text's glyph atlas).
class ElementImageCaching {
public:
    virtual ~ElementImageCaching() = default;
    [[nodiscard]] virtual platform::async::Promise<void> cacheImage(const model::ComposableElementWrapper& element) = 0;
};

inline const QString openingProjectTitle = QStringLiteral("Opening your project...");

// Opens a document for the screens: shows the overlay "Opening your project..." over the view, caches the
// pictures of the image and text layers (nested compositions included) one after the other while the overlay's
// bar advances, and checks the canceler before each step. Rejected with CacheImagesError::loadCanceled when
// cancelled, with a caching step's error when one fails; the overlay goes away either way.
class CompositionLoader {
public:
    // A caching per element kind; kinds without one are skipped.
    explicit CompositionLoader(
        std::map<model::ComposableElementWrapper::Kind, std::shared_ptr<ElementImageCaching>> cachings);
    // The screens' loader: image and text layers cached through the given services (by default the application's
    // image cache and the installed store).
    [[nodiscard]] static CompositionLoader standard(const worker::WorkerServices& services = {});

    platform::async::Promise<void> load(
        const model::CompositionDocument& document, QWidget& view, std::shared_ptr<common::Canceler> canceler);

private:
    std::map<model::ComposableElementWrapper::Kind, std::shared_ptr<ElementImageCaching>> cachings_;
};

} // namespace composition_loader
