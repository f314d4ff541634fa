#pragma once

#include <platform/archive/ClassSet.hpp>

namespace fennic_model {

// Registers the sixteen classes under their archived names, with the Bezier path class they hold (once; safe to
// call again).
void registerFennicModelClasses();

// What a document's archive may hold: the model classes with the common values inside them, and dictionaries, so
// that an archive whose root is one reads and is then refused as no document.
[[nodiscard]] const platform::archive::ClassSet& documentClasses();

} // namespace fennic_model
