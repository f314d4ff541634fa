#pragma once

#include <Model/Color.hpp>

#include <optional>

namespace color_view {

// What the colour chooser reports: a colour changing during a drag (between began and ended), or a colour
// selected with a tap.
class ColorChooserEvent {
public:
    enum class Kind { changed, selected, began, ended };

    static ColorChooserEvent changed(model::Color color) { return { Kind::changed, std::move(color) }; }
    static ColorChooserEvent selected(model::Color color) { return { Kind::selected, std::move(color) }; }
    static ColorChooserEvent began() { return { Kind::began, std::nullopt }; }
    static ColorChooserEvent ended() { return { Kind::ended, std::nullopt }; }

    Kind kind() const { return kind_; }
    // The colour of a changed or selected event.
    const std::optional<model::Color>& color() const { return color_; }

    friend bool operator==(const ColorChooserEvent&, const ColorChooserEvent&) = default;

private:
    ColorChooserEvent(Kind kind, std::optional<model::Color> color)
        : kind_(kind)
        , color_(std::move(color))
    {
    }

    Kind kind_;
    std::optional<model::Color> color_;
};

// "changed(#ff0000)", "began", ... for messages and test output.
std::string describe(const ColorChooserEvent& event);

} // namespace color_view
