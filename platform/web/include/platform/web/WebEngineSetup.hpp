#pragma once

namespace platform::web {

// The scheme under which a web view serves its page folder.
inline constexpr const char* pageScheme = "plumo3-page";

// Registers the page scheme and asks for shared GL contexts; as root, turns the web engine's sandbox off. Must run
// before the QApplication is made (the web engine reads all three only at start-up); calling it again does nothing.
void prepareApplication();

// The web engine refuses to start its sandbox for the root user, and its pages then stay blank: it must run
// without one for that user only.
[[nodiscard]] bool runsWithoutSandbox(unsigned effectiveUserId);

} // namespace platform::web
