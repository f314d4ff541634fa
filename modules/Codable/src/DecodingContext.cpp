#include "DecodingContext.hpp"

namespace codable {

namespace {

// The case of an error of the model's readers, whichever accessor carries it.
template <typename Error> auto caseOf(const Error& error)
{
    if constexpr (requires { error.code(); }) {
        return error.code();
    } else {
        return error.error();
    }
}

} // namespace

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

JsonCodingError DecodingContext::codingError(const model::JsonDecodingException& error)
{
    switch (caseOf(error)) {
    case model::JsonDecodingError::keyNotFound:
        return JsonCodingError::keyNotFound;
    case model::JsonDecodingError::typeMismatch:
        return JsonCodingError::typeMismatch;
    case model::JsonDecodingError::dataCorrupted:
        return JsonCodingError::dataCorrupted;
    }
    return JsonCodingError::dataCorrupted;
}

JsonCodingError DecodingContext::codingError(const common::ColorJsonException& error)
{
    switch (caseOf(error)) {
    case common::ColorJsonError::keyNotFound:
        return JsonCodingError::keyNotFound;
    case common::ColorJsonError::typeMismatch:
        return JsonCodingError::typeMismatch;
    }
    return JsonCodingError::dataCorrupted;
}

} // namespace codable
