#include <ColorView/ColorChooserEvent.hpp>

namespace color_view {

std::string describe(const ColorChooserEvent& event)
{
    const auto colorText = [&] {
        const auto& color = event.color();
        if (!color) {
            return std::string();
        }
        if (color->isClear()) {
            return std::string("(clear)");
        }
        if (const auto solid = color->solidColor()) {
            return "(" + solid->name(QColor::HexArgb).toStdString() + ")";
        }
        return std::string("(gradient)");
    };
    switch (event.kind()) {
    case ColorChooserEvent::Kind::changed:
        return "changed" + colorText();
    case ColorChooserEvent::Kind::selected:
        return "selected" + colorText();
    case ColorChooserEvent::Kind::began:
        return "began";
    case ColorChooserEvent::Kind::ended:
        return "ended";
    }
    return "unknown";
}

} // namespace color_view
