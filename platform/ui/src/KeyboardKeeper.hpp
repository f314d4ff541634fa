#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace platform::ui {

struct PresentationRecord;

// Keeps the keyboard in a presented screen that has it: when the focus would go from the screen to one the
// presentation covers (a focused control that hides hands it along the window's focus chain, Tab runs past the
// screen's last control), it comes back to the screen's own view, so that keys no control takes reach the screen
// and never the screens beneath it.
class KeyboardKeeper final : public QObject {
public:
    explicit KeyboardKeeper(std::weak_ptr<PresentationRecord> record);

private:
    void focusChanged(QWidget* old, QWidget* now);

    std::weak_ptr<PresentationRecord> record_;
};

} // namespace platform::ui
