#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace platform::archive {

// Why a keyed archive could not be written or read.
enum class ArchiveError {
    invalidPropertyList, // the bytes are no readable property list (see the message for the cause)
    notAKeyedArchive, // "$archiver", "$version", "$top" or "$objects" is missing or of the wrong kind
    invalidReference, // a reference points outside the object table or at the wrong kind of entry
    referenceCycle, // an object contains itself
    tooDeep, // objects nested deeper than the limit
    tooLarge, // the graph expands to more objects than the limit (shared parts count at each use)
    unknownClass, // a class name that no decoder knows
    disallowedClass, // a known class that the caller does not accept here
    invalidObject, // an object's own entries are missing, of the wrong kind or out of range
    typeMismatch, // a scalar read as a kind it is not stored as
    encodingFailed, // the object graph cannot be written
};

// "ArchiveError.<case>".
std::string describe(ArchiveError error);

using ArchiveException = platform::errors::CodedException<ArchiveError>;

} // namespace platform::archive
