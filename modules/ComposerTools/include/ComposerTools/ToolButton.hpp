#pragma once

#include <platform/ui/Button.hpp>

#include <QImage>

namespace composer_tools {

// A button that draws a named background image behind its image or title: always, or only while selected (the
// tool buttons' tab).
class ToolButton : public platform::ui::Button {
public:
    enum class BackgroundShown { always, whenSelected };

    ToolButton(const QString& backgroundImageName, BackgroundShown shown, QWidget* parent = nullptr);

    [[nodiscard]] bool isSelected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background_;
    BackgroundShown shown_;
    bool selected_ = false;
};

} // namespace composer_tools
