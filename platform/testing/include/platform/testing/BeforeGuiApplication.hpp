#pragma once

namespace platform::testing {

// Registers a function that the GUI test main runs before it makes the QApplication (for settings that Qt reads
// only at start-up, such as the default surface format). Declare one at namespace scope in a test source:
//     const platform::testing::BeforeGuiApplication hook(&configure);
class BeforeGuiApplication {
public:
    explicit BeforeGuiApplication(void (*hook)());
};

} // namespace platform::testing
