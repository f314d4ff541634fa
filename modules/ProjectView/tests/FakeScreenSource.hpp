#pragma once

#include <ProjectView/ScreenSource.hpp>

#include <vector>

namespace project_view {

// Displays a test attaches and detaches; the main one is there from the start.
class FakeScreenSource : public ScreenSource {
public:
    [[nodiscard]] std::vector<Display> displays() const override { return attached; }

    void attach(const Display& display)
    {
        attached.push_back(display);
        emit displayAdded(display);
    }
    void detach(const Display& display)
    {
        std::erase(attached, display);
        emit displayRemoved(display);
    }

    std::vector<Display> attached { { nullptr, QRect(0, 0, 640, 480), 1 } };
};

} // namespace project_view
