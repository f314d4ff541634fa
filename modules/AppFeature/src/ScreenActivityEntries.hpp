#pragma once

#include <QVariantMap>

namespace platform::ui {
class ViewController;
}

namespace app_feature {

// What one screen of the stack adds to the window's activity: the gallery its search, the editor its document's
// URI and container name, the project view its document's URI. Other screens add nothing.
void addActivityEntries(const platform::ui::ViewController& screen, QVariantMap& userInfo);

} // namespace app_feature
