#pragma once

#include <vector>

class QWidget;

namespace platform::ui {

struct PresentationRecord;

// The views of the screens a presentation covers: the window's root screen and every screen presented below the
// presented one. The presented screen and what it presents in turn are not among them.
std::vector<QWidget*> coveredViews(const PresentationRecord& record);

// Whether the widget belongs to a screen the presentation covers.
bool isCovered(const PresentationRecord& record, const QWidget& widget);

} // namespace platform::ui
