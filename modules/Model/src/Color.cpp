#include <Model/Color.hpp>

#include <Model/ColorEquality.hpp>

#include <Common/ColorConversions.hpp>

namespace model {

std::optional<QColor> Color::solidColor() const
{
    if (const auto* color = std::get_if<QColor>(&storage_)) {
        return *color;
    }
    return std::nullopt;
}

std::optional<GradientColor> Color::gradientColor() const
{
    if (const auto* gradient = std::get_if<GradientColor>(&storage_)) {
        return *gradient;
    }
    return std::nullopt;
}

common::RGBA Color::rgba(const QPointF& point) const
{
    switch (kind()) {
    case Case::solid:
        return common::rgba(std::get<QColor>(storage_));
    case Case::gradient:
        return std::get<GradientColor>(storage_).color(point);
    case Case::clear:
        break;
    }
    return {};
}

bool operator==(const Color& a, const Color& b)
{
    if (a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case Color::Case::solid:
        return colorsEqual(std::get<QColor>(a.storage_), std::get<QColor>(b.storage_));
    case Color::Case::gradient:
        return std::get<GradientColor>(a.storage_) == std::get<GradientColor>(b.storage_);
    case Color::Case::clear:
        break;
    }
    return true;
}

void Color::hash(platform::hashing::Hasher& hasher) const
{
    switch (kind()) {
    case Case::solid:
        hashColor(hasher, std::get<QColor>(storage_));
        break;
    case Case::gradient:
        std::get<GradientColor>(storage_).hash(hasher);
        break;
    case Case::clear:
        hashColor(hasher, clearColorObject());
        break;
    }
}

} // namespace model
