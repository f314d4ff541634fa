#include <Graphics/KernelErrors.hpp>

namespace graphics {

std::string describe(SegmentError)
{
    return "segment: unexpected condition";
}

std::string describe(ChainError error)
{
    switch (error) {
    case ChainError::elementsBadFromChain:
        return "chain: the first member is not in this chain";
    case ChainError::elementsBadToChain:
        return "chain: the last member is not in this chain";
    case ChainError::isOrderedBeforeBadParams:
        return "chain: the members are not in one chain";
    case ChainError::isOrderedBeforeFailed:
        return "chain: neither member was met in the walk";
    }
    return "chain: unknown error";
}

std::string describe(IntersectionError)
{
    return "intersection: unexpected condition";
}

} // namespace graphics
