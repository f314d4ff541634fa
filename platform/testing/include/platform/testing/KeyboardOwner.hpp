#pragma once

namespace platform::testing {

// Whether a window of another program on the display holds the keyboard. Test processes share one X server, and one
// that activates its windows without holding the focus lock may take the keyboard from another's at any moment; a
// test that checks where the keyboard went tells that apart from its own window never having taken it.
[[nodiscard]] bool anotherProgramHasTheKeyboard();

} // namespace platform::testing
