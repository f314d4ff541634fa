#include <platform/cloud/CloudError.hpp>

namespace platform::cloud {

std::string describe(CloudError error)
{
    switch (error) {
    case CloudError::notConfigured:
        return "no cloud store is set up";
    case CloudError::storeUnavailable:
        return "the cloud store cannot be reached";
    case CloudError::recordUnreadable:
        return "a cloud record cannot be read";
    case CloudError::invalidQuery:
        return "the cloud store cannot answer the query";
    case CloudError::invalidName:
        return "a name in the cloud store cannot name a file";
    case CloudError::writeFailed:
        return "the cloud store could not be written";
    }
    return "cloud error";
}

} // namespace platform::cloud
