#pragma once

#include <QString>

namespace model {

// A choice with user-visible texts.
class LabelProvider {
public:
    virtual ~LabelProvider() = default;
    [[nodiscard]] virtual QString shortLabel() const = 0;
    [[nodiscard]] virtual QString longLabel() const = 0;
};

namespace detail {
// Found by argument-dependent lookup when instantiated for an enumeration.
template <typename E> QString shortLabelOf(E value)
{
    return shortLabel(value);
}
template <typename E> QString longLabelOf(E value)
{
    return longLabel(value);
}
} // namespace detail

// An enumeration case seen through LabelProvider, for enumerations that have free functions
// shortLabel(E) and longLabel(E) (Orientation, VideoPreset, VideoFileFormat).
template <typename E> class EnumLabelProvider final : public LabelProvider {
public:
    explicit EnumLabelProvider(E value)
        : value_(value)
    {
    }

    [[nodiscard]] E value() const { return value_; }
    [[nodiscard]] QString shortLabel() const override { return detail::shortLabelOf(value_); }
    [[nodiscard]] QString longLabel() const override { return detail::longLabelOf(value_); }

private:
    E value_;
};

} // namespace model
