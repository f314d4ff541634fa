#include "DisabledImageButton.hpp"

#include <platform/ui/NamedAssets.hpp>

namespace composer_view {

DisabledImageButton::DisabledImageButton(const QString& imageName, const QString& disabledImageName, QWidget* parent)
    : composer_tools::ToolButton(QStringLiteral("img_tab_bkgd"), BackgroundShown::whenSelected, parent)
    , image_(platform::ui::namedImage(imageName))
    , disabledImage_(platform::ui::namedImage(disabledImageName))
{
    showImageForState();
}

void DisabledImageButton::changeEvent(QEvent* event)
{
    composer_tools::ToolButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        showImageForState();
    }
}

void DisabledImageButton::showImageForState() { setImage(isEnabled() ? image_ : disabledImage_); }

} // namespace composer_view
