#pragma once

namespace drawing {

// Lets archives that name the element, path and colour classes by their earlier module-qualified names
// ("plumo3.PathSerializer" ...) decode into the current classes. Called once at launch.
void registerDrawingArchiveClassNames();

// Maps the four earlier names unless the first one already maps to the path class (only that row is looked at);
// safe to call any number of times.
void registerLegacyArchiveClassNames();

} // namespace drawing
