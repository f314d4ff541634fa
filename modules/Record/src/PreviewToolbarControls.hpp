#pragma once

#include "PreviewToolbarButton.hpp"

#include <platform/ui/Button.hpp>

#include <QWidget>

namespace record {

// An image-over-title button of the preview toolbars, in the standard button colour.
PreviewToolbarButton* makePreviewImageButton(const QString& title, const QString& imageName, QSize size);
// "Done" in 15-point medium type.
platform::ui::Button* makePreviewDoneButton(QSize size);
// Ctrl+S taps `save` and Return (or Enter) taps `done` while the toolbar's window is active.
void addPreviewShortcuts(QWidget& toolbarView, QPushButton* save, QPushButton* done);

} // namespace record
