#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace graphics {

class SegmentLocation;

// Option flags of the intersection procedure.
class IntersectOptions {
public:
    constexpr IntersectOptions() = default;
    constexpr explicit IntersectOptions(int rawValue)
        : rawValue_(rawValue)
    {
    }
    constexpr IntersectOptions(std::initializer_list<IntersectOptions> members)
    {
        for (const IntersectOptions member : members) {
            rawValue_ |= member.rawValue_;
        }
    }

    // Hits at this segment's start where it joins the other's end are not reported.
    static const IntersectOptions excludeStartJoint;
    // Hits at this segment's end where it joins the other's start are not reported.
    static const IntersectOptions excludeEndJoint;
    // The search stops at the first hit.
    static const IntersectOptions firstOnly;

    constexpr int rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(IntersectOptions member) const
    {
        return (rawValue_ & member.rawValue_) == member.rawValue_;
    }
    constexpr IntersectOptions united(IntersectOptions other) const
    {
        return IntersectOptions(rawValue_ | other.rawValue_);
    }
    constexpr IntersectOptions intersected(IntersectOptions other) const
    {
        return IntersectOptions(rawValue_ & other.rawValue_);
    }
    constexpr IntersectOptions symmetricDifference(IntersectOptions other) const
    {
        return IntersectOptions(rawValue_ ^ other.rawValue_);
    }
    constexpr IntersectOptions subtracting(IntersectOptions other) const
    {
        return IntersectOptions(rawValue_ & ~other.rawValue_);
    }
    constexpr void insert(IntersectOptions member) { rawValue_ |= member.rawValue_; }
    constexpr void remove(IntersectOptions member) { rawValue_ &= ~member.rawValue_; }
    constexpr bool isSubset(IntersectOptions other) const { return (rawValue_ & ~other.rawValue_) == 0; }
    constexpr bool isSuperset(IntersectOptions other) const { return other.isSubset(*this); }
    constexpr bool isDisjoint(IntersectOptions other) const { return (rawValue_ & other.rawValue_) == 0; }

    friend constexpr bool operator==(IntersectOptions, IntersectOptions) = default;

private:
    int rawValue_ = 0;
};

inline constexpr IntersectOptions IntersectOptions::excludeStartJoint { 1 };
inline constexpr IntersectOptions IntersectOptions::excludeEndJoint { 2 };
inline constexpr IntersectOptions IntersectOptions::firstOnly { 4 };

// Decides whether a representative hit is kept.
using IntersectionFilter = std::function<bool(const std::shared_ptr<SegmentLocation>&)>;
// Maps (this t, that t) before points are computed.
using ParameterTransform = std::function<std::pair<double, double>(double, double)>;

// The options of one intersection request with its two optional hooks.
struct IntersectionSettings {
    IntersectOptions options;
    IntersectionFilter filter;
    ParameterTransform transform;
};

} // namespace graphics
