#pragma once

class QWidget;

namespace help_view {

// A screen that offers the view floating tutorial players dock against (held weakly by whoever asks).
class ReferenceViewProvider {
public:
    virtual ~ReferenceViewProvider() = default;
    [[nodiscard]] virtual QWidget* referenceView() const = 0;
};

} // namespace help_view
