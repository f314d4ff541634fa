#include "Record/RecordErrors.hpp"

namespace record {

std::string describe(RecordError error)
{
    switch (error) {
    case RecordError::canceled:
        return "RecordError.canceled";
    case RecordError::nothingToRecord:
        return "RecordError.nothingToRecord";
    case RecordError::renderFailed:
        return "RecordError.renderFailed";
    }
    return "RecordError";
}

} // namespace record
