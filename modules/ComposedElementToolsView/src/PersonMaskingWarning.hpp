#pragma once

#include <QString>

namespace composed_element_tools_view {

// The fixed texts of the warning shown when person masking slows the live camera down.
inline const QString personMaskingWarningTitle = QStringLiteral("Warning!");
inline const QString personMaskingWarningMessage
    = QStringLiteral("    Enabling person masking caused live camera to slow down. This will reduce the quality of "
                     "your recorded videos.\n\n    Tap the help button and refer to the \"Person Masking\" "
                     "documentation for additional information and tips.");
inline const QString personMaskingWarningButton = QStringLiteral("OK");

} // namespace composed_element_tools_view
