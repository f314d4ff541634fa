#pragma once

#include <QWidget>

#include <functional>
#include <utility>

namespace platform::ui {

// A screen's root view that lays its controls out again whenever its size changes.
class ResizingView : public QWidget {
public:
    explicit ResizingView(std::function<void()> layOut)
        : layOut_(std::move(layOut))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        layOut_();
    }

private:
    std::function<void()> layOut_;
};

} // namespace platform::ui
