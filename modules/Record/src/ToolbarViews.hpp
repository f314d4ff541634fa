#pragma once

#include <QWidget>

#include <functional>
#include <utility>

namespace record {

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

// Fills the view with the named colour "standardPanelBackground".
void setPanelBackground(QWidget& view);
// Fills the view with a named colour that must exist.
void setRequiredBackground(QWidget& view, const QString& colorName);

} // namespace record
