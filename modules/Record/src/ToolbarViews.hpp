#pragma once

#include <platform/ui/ResizingView.hpp>

#include <QString>
#include <QWidget>

namespace record {

using platform::ui::ResizingView;

// Fills the view with the named colour "standardPanelBackground".
void setPanelBackground(QWidget& view);
// Fills the view with a named colour that must exist.
void setRequiredBackground(QWidget& view, const QString& colorName);

} // namespace record
