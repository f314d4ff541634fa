#include <Graphics/Chain.hpp>
#include <Graphics/KernelErrors.hpp>
#include <Graphics/Segment.hpp>

namespace graphics {

void Linkable::setChain(const std::shared_ptr<Chain>& chain)
{
    // Released by its chain, the member may have no other owner until this call returns.
    const auto keepAlive = shared_from_this();
    const auto previous = chain_.lock();
    if (chain) {
        chain->adopt(shared_from_this());
    } else if (previous) {
        previous->release(this);
    }
    chain_ = chain;
}

std::shared_ptr<Chain> Chain::make(const std::vector<Member>& members, bool isClosed)
{
    if (members.empty()) {
        return nullptr;
    }
    auto chain = std::make_shared<Chain>(Private {}, isClosed);
    chain->head_ = members.front();
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i]->setChain(chain);
        members[i]->setPrev(i > 0 ? members[i - 1] : (isClosed ? members.back() : nullptr));
    }
    for (std::size_t i = members.size(); i-- > 0;) {
        members[i]->setNext(i + 1 < members.size() ? members[i + 1] : (isClosed ? members.front() : nullptr));
    }
    return chain;
}

void Chain::forEach(const std::function<void(const Member&)>& body) const
{
    for (Member member = head_; member;) {
        body(member);
        Member next = member->next();
        if (next == head_) {
            break;
        }
        member = std::move(next);
    }
}

std::vector<Chain::Member> Chain::elements() const
{
    std::vector<Member> members;
    forEach([&members](const Member& member) { members.push_back(member); });
    return members;
}

std::vector<Chain::Member> Chain::filter(const std::function<bool(const Member&)>& predicate) const
{
    std::vector<Member> members;
    forEach([&](const Member& member) {
        if (predicate(member)) {
            members.push_back(member);
        }
    });
    return members;
}

Chain::Member Chain::first(const std::function<bool(const Member&)>& predicate, const Member& from) const
{
    const Member start = from ? from : head_;
    for (Member member = start; member;) {
        if (predicate(member)) {
            return member;
        }
        member = member->next();
        if (member == start) {
            break;
        }
    }
    return nullptr;
}

std::optional<int> Chain::index(const Linkable& member) const
{
    int position = 0;
    std::optional<int> found;
    for (Member current = head_; current && !found;) {
        if (current.get() == &member) {
            found = position;
            break;
        }
        current = current->next();
        if (current == head_) {
            break;
        }
        ++position;
    }
    return found;
}

std::vector<Chain::Member> Chain::elements(const Member& from, const Member& to, bool inclusive) const
{
    if (!from || from->chain().get() != this) {
        throw ChainException(ChainError::elementsBadFromChain);
    }
    if (!to || to->chain().get() != this) {
        throw ChainException(ChainError::elementsBadToChain);
    }
    std::vector<Member> members;
    if (inclusive) {
        members.push_back(from);
    }
    for (Member member = from->next(); member && member != to; member = member->next()) {
        members.push_back(member);
    }
    if (inclusive) {
        members.push_back(to);
    }
    return members;
}

bool Chain::isOrderedBefore(const Member& a, const Member& b)
{
    const auto chain = a ? a->chain() : nullptr;
    if (!chain || !b || b->chain() != chain) {
        throw ChainException(ChainError::isOrderedBeforeBadParams);
    }
    if (a == b) {
        return false;
    }
    std::optional<bool> answer;
    for (Member member = chain->head_; member && !answer;) {
        if (member == a) {
            answer = true;
        } else if (member == b) {
            answer = false;
        } else {
            member = member->next();
            if (member == chain->head_) {
                break;
            }
        }
    }
    if (!answer) {
        throw ChainException(ChainError::isOrderedBeforeFailed);
    }
    return *answer;
}

double Chain::signedArea() const
{
    double area = 0.0;
    forEach([&area](const Member& member) {
        if (const auto* segment = dynamic_cast<const Segment*>(member.get())) {
            area += segment->areaTerm();
        }
    });
    return area;
}

void Chain::intersections(const Member& with, std::vector<std::shared_ptr<SegmentLocation>>& into) const
{
    const auto segment = std::dynamic_pointer_cast<Segment>(with);
    if (!segment) {
        return;
    }
    forEach([&](const Member& member) {
        if (auto other = std::dynamic_pointer_cast<Segment>(member)) {
            const LocationList hits = segment->intersections(other);
            into.insert(into.end(), hits.begin(), hits.end());
        }
    });
}

} // namespace graphics
