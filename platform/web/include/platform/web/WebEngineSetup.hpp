#pragma once

namespace platform::web {

// The scheme under which a web view serves its page folder.
inline constexpr const char* pageScheme = "plumo3-page";

// Registers the page scheme and asks for shared GL contexts. Must run before the QApplication is made
// (the web engine reads both only at start-up); calling it again does nothing.
void prepareApplication();

} // namespace platform::web
