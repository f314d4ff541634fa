#pragma once

#include <ComposerTools/ToolButton.hpp>

#include <QEvent>

namespace composer_view {

// A tool button that shows a second named image while disabled, and the tab background while selected.
class DisabledImageButton final : public composer_tools::ToolButton {
public:
    DisabledImageButton(const QString& imageName, const QString& disabledImageName, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showImageForState();

    QImage image_;
    QImage disabledImage_;
};

} // namespace composer_view
