#include "SpuriousCrossings.hpp"

#include "ChainMembers.hpp"

namespace graphics::detail {

namespace {

bool isTouch(const Intersection& crossing)
{
    return crossing.prevWinding && crossing.nextWinding && *crossing.prevWinding == *crossing.nextWinding;
}

// The only crossing of a chain always looks like a touch: the run before it is the run after it. It is a
// crossing whose partner was missed (where the outlines run on together, say), and validation must see it.
bool isOnlyCrossingOfItsChain(const Intersection& crossing)
{
    const auto chain = crossing.chain();
    if (!chain) {
        return false;
    }
    int crossings = 0;
    chain->forEach([&crossings](const Chain::Member& member) { crossings += asIntersection(member) ? 1 : 0; });
    return crossings == 1;
}

// Takes the member out of its chain, joining its neighbours.
void unlink(const Chain::Member& member)
{
    const auto prev = member->prev();
    const auto next = member->next();
    if (prev) {
        prev->setNext(next);
    }
    if (next) {
        next->setPrev(prev);
    }
    if (const auto chain = member->chain(); chain && chain->head() == member) {
        chain->setHead(next != member ? next : nullptr);
    }
    member->setPrev(nullptr);
    member->setNext(nullptr);
    member->setChain(nullptr);
}

} // namespace

bool removeTouches(const std::vector<std::shared_ptr<Chain>>& chains)
{
    std::vector<std::shared_ptr<Intersection>> touches;
    for (const auto& chain : chains) {
        chain->forEach([&touches](const Chain::Member& member) {
            const auto crossing = asIntersection(member);
            const auto twin = crossing ? crossing->that() : nullptr;
            if (crossing && twin && isTouch(*crossing) && isTouch(*twin) && !isOnlyCrossingOfItsChain(*crossing)
                && !isOnlyCrossingOfItsChain(*twin)) {
                touches.push_back(crossing);
            }
        });
    }
    for (const auto& crossing : touches) {
        // The twin may be owned by the crossing: hold both until both are out.
        const std::shared_ptr<Linkable> twin = crossing->that();
        unlink(crossing);
        if (twin) {
            unlink(twin);
        }
    }
    return !touches.empty();
}

bool touchesFaceTouches(const std::vector<std::shared_ptr<Chain>>& chains)
{
    bool faced = true;
    for (const auto& chain : chains) {
        chain->forEach([&faced](const Chain::Member& member) {
            const auto crossing = asIntersection(member);
            const auto twin = crossing ? crossing->that() : nullptr;
            if (crossing && twin && isTouch(*crossing) != isTouch(*twin)) {
                faced = false;
            }
        });
    }
    return faced;
}

} // namespace graphics::detail
