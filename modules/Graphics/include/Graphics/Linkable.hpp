#pragma once

#include <memory>
#include <string>

namespace graphics {

class Chain;

// A member of a chain: a segment or an intersection marker.
//
// Ownership: a chain owns every member that was given it as `chain` (setting the chain adopts the member);
// the links between members and from a member to its chain are non-owning. So links can be rewritten freely,
// rings do not keep themselves alive, and releasing a long chain does not recurse. Members are always made
// through their `make` functions (shared ownership).
class Linkable : public std::enable_shared_from_this<Linkable> {
public:
    Linkable() = default;
    Linkable(const Linkable&) = delete;
    Linkable& operator=(const Linkable&) = delete;
    virtual ~Linkable() = default;

    std::shared_ptr<Chain> chain() const { return chain_.lock(); }
    // Adopts the member into the new chain; a member given no chain is released by the chain it was in.
    void setChain(const std::shared_ptr<Chain>& chain);

    std::shared_ptr<Linkable> prev() const { return prev_.lock(); }
    void setPrev(const std::shared_ptr<Linkable>& member) { prev_ = member; }

    std::shared_ptr<Linkable> next() const { return next_.lock(); }
    void setNext(const std::shared_ptr<Linkable>& member) { next_ = member; }

    virtual std::string description() const = 0;

private:
    std::weak_ptr<Chain> chain_;
    std::weak_ptr<Linkable> prev_;
    std::weak_ptr<Linkable> next_;
};

} // namespace graphics
