#include "MetalGlobals/RendererOptions.hpp"

namespace metal_globals {

const RendererOptions RendererOptions::noMultisampling { 1 };
const RendererOptions RendererOptions::noChroma { 2 };
const RendererOptions RendererOptions::noCrop { 4 };
const RendererOptions RendererOptions::noMask { 8 };

RendererOptions::RendererOptions(std::initializer_list<RendererOptions> members)
{
    for (const RendererOptions& member : members) {
        rawValue_ |= member.rawValue_;
    }
}

RendererOptions RendererOptions::unionWith(const RendererOptions& other) const
{
    return RendererOptions(rawValue_ | other.rawValue_);
}

RendererOptions RendererOptions::intersection(const RendererOptions& other) const
{
    return RendererOptions(rawValue_ & other.rawValue_);
}

RendererOptions RendererOptions::symmetricDifference(const RendererOptions& other) const
{
    return RendererOptions(rawValue_ ^ other.rawValue_);
}

RendererOptions RendererOptions::subtracting(const RendererOptions& other) const
{
    return RendererOptions(rawValue_ & ~other.rawValue_);
}

void RendererOptions::replaceBits(std::int64_t bits)
{
    rawValue_ = bits;
    cameraTexture.reset();
    cameraSegmentationTexture.reset();
}

void RendererOptions::formUnion(const RendererOptions& other)
{
    replaceBits(rawValue_ | other.rawValue_);
}

void RendererOptions::formIntersection(const RendererOptions& other)
{
    replaceBits(rawValue_ & other.rawValue_);
}

void RendererOptions::formSymmetricDifference(const RendererOptions& other)
{
    replaceBits(rawValue_ ^ other.rawValue_);
}

void RendererOptions::subtract(const RendererOptions& other)
{
    replaceBits(rawValue_ & ~other.rawValue_);
}

bool RendererOptions::insert(const RendererOptions& member)
{
    if (contains(member)) {
        return false;
    }
    formUnion(member);
    return true;
}

bool RendererOptions::remove(const RendererOptions& member)
{
    if (isDisjoint(member)) {
        return false;
    }
    subtract(member);
    return true;
}

bool RendererOptions::update(const RendererOptions& member)
{
    const bool wasThere = contains(member);
    formUnion(member);
    return wasThere;
}

bool RendererOptions::contains(const RendererOptions& member) const
{
    return (rawValue_ & member.rawValue_) == member.rawValue_;
}

bool RendererOptions::isSubset(const RendererOptions& other) const
{
    return (rawValue_ & ~other.rawValue_) == 0;
}

bool RendererOptions::isSuperset(const RendererOptions& other) const
{
    return other.isSubset(*this);
}

bool RendererOptions::isDisjoint(const RendererOptions& other) const
{
    return (rawValue_ & other.rawValue_) == 0;
}

} // namespace metal_globals
