#include "ImportedFiles.hpp"

#include <platform/files/FileRemoval.hpp>

#include <tuple>

namespace corvale {

ImportedFiles::~ImportedFiles()
{
    // Only paths under fresh identifiers are recorded, so nothing that was there before is removed.
    for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
        std::ignore = platform::files::removeItemIfExists(*path);
    }
}

} // namespace corvale
