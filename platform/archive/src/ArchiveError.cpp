#include <platform/archive/ArchiveError.hpp>

namespace platform::archive {

std::string describe(ArchiveError error)
{
    switch (error) {
    case ArchiveError::invalidPropertyList:
        return "ArchiveError.invalidPropertyList";
    case ArchiveError::notAKeyedArchive:
        return "ArchiveError.notAKeyedArchive";
    case ArchiveError::invalidReference:
        return "ArchiveError.invalidReference";
    case ArchiveError::referenceCycle:
        return "ArchiveError.referenceCycle";
    case ArchiveError::tooDeep:
        return "ArchiveError.tooDeep";
    case ArchiveError::tooLarge:
        return "ArchiveError.tooLarge";
    case ArchiveError::unknownClass:
        return "ArchiveError.unknownClass";
    case ArchiveError::disallowedClass:
        return "ArchiveError.disallowedClass";
    case ArchiveError::invalidObject:
        return "ArchiveError.invalidObject";
    case ArchiveError::typeMismatch:
        return "ArchiveError.typeMismatch";
    case ArchiveError::encodingFailed:
        return "ArchiveError.encodingFailed";
    }
    return "ArchiveError(" + std::to_string(static_cast<int>(error)) + ")";
}

} // namespace platform::archive
