#include "DecodingContext.hpp"

namespace codable {

DecodingContext::DecodingContext(const ElementKindDispatch& dispatch, const JsonReadingLimits& limits)
    : dispatch_(dispatch)
    , limits_(limits)
{
}

CodingPath::Guard DecodingContext::enter(CodingPath::Segment segment)
{
    if (path_.depth() >= limits_.maxDepth) {
        fail(JsonCodingError::dataCorrupted);
    }
    return CodingPath::Guard(path_, std::move(segment));
}

void DecodingContext::fail(JsonCodingError error) const
{
    throw JsonCodingException(error, path_.text());
}

void DecodingContext::fail(JsonCodingError error, const QString& key) const
{
    throw JsonCodingException(error, path_.text(key));
}

void DecodingContext::fail(CodableError error) const
{
    throw CodableException(error, path_.text());
}

} // namespace codable
