#pragma once

#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <exception>
#include <stdexcept>

namespace codable {
class ElementKindDispatch;
}
namespace persistent_store {
class PersistentStore;
}

namespace gallery_view {

// The stored records of a project make no document (a canvas out of range, a composition gone): the same every
// time, so no retry can help. Carries the store's own words for the log.
class DamagedProjectException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The project of a gallery entry, read from the store with workers of `dispatch`. Throws DamagedProjectException
// when its records cannot be made into a project; other store errors (a failed read) pass on.
[[nodiscard]] model::CompositionDocument readStoredProject(persistent_store::PersistentStore& store,
    const codable::ElementKindDispatch& dispatch, const model::GalleryDocument& document);

[[nodiscard]] bool isDamagedProject(const std::exception_ptr& error);

} // namespace gallery_view
