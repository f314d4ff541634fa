#pragma once

#include <Graphics/Linkable.hpp>
#include <Graphics/Point.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace graphics {

class SegmentLocation;

// A doubly linked string or ring of segments and intersection markers. A walk starts at `head` and follows
// `next` until a member has none or leads back to `head`.
class Chain : public std::enable_shared_from_this<Chain> {
public:
    using Member = std::shared_ptr<Linkable>;

    // Links the members in order; nothing for an empty list.
    static std::shared_ptr<Chain> make(const std::vector<Member>& members, bool isClosed);

    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    const Member& head() const { return head_; }
    void setHead(const Member& member) { head_ = member; }
    bool isClosed() const { return isClosed_; }
    void setClosed(bool closed) { isClosed_ = closed; }

    std::vector<Member> elements() const;
    // Stops at the first exception of the function, which passes on.
    void forEach(const std::function<void(const Member&)>& body) const;
    template <typename Result> std::vector<Result> map(const std::function<Result(const Member&)>& transform) const
    {
        std::vector<Result> results;
        forEach([&](const Member& member) { results.push_back(transform(member)); });
        return results;
    }
    std::vector<Member> filter(const std::function<bool(const Member&)>& predicate) const;
    template <typename Result>
    Result reduce(Result initial, const std::function<Result(Result, const Member&)>& combine) const
    {
        forEach([&](const Member& member) { initial = combine(std::move(initial), member); });
        return initial;
    }
    // From `from` (or the head), following `next`, until the walk ends or comes back to the start.
    Member first(const std::function<bool(const Member&)>& predicate, const Member& from = nullptr) const;
    std::optional<int> index(const Linkable& member) const;
    // The members strictly between the two, both ends added when inclusive. Throws ChainException.
    std::vector<Member> elements(const Member& from, const Member& to, bool inclusive) const;
    // Whether `a` comes before `b` in the walk of their common chain. Throws ChainException.
    static bool isOrderedBefore(const Member& a, const Member& b);

    // Sum of the area terms of the segment members.
    double signedArea() const;
    // Point containment by the nearest ray crossings on either side, for a chain of stated orientation.
    bool contains(const Point& point, bool orientation, bool alongY) const;
    bool contains(const Point& point, double area) const { return contains(point, area > 0.0, false); }
    bool encloses(const Point& point) const;
    // Whether the point lies in the filled part of nested chains: the smallest chain around it decides.
    static bool contains(const Point& point, const std::vector<std::shared_ptr<Chain>>& chains);

    // Intersections of a segment with every segment member, appended in walk order.
    void intersections(const Member& with, std::vector<std::shared_ptr<SegmentLocation>>& into) const;

private:
    struct Private { };

public:
    Chain(Private, bool isClosed)
        : isClosed_(isClosed)
    {
    }

private:
    friend class Linkable;
    void adopt(const Member& member) { owned_.emplace(member.get(), member); }
    void release(const Linkable* member) { owned_.erase(member); }

    Member head_;
    bool isClosed_ = false;
    std::unordered_map<const Linkable*, Member> owned_;
};

} // namespace graphics
