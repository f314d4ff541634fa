#include "platform/text/TextError.hpp"

namespace platform::text {

std::string describe(TextError error)
{
    switch (error) {
    case TextError::bitmapUnavailable:
        return "bitmapUnavailable: the grey bitmap could not be allocated";
    }
    return "unknown text error";
}

} // namespace platform::text
