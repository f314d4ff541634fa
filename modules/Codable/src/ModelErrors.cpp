#include "ModelErrors.hpp"

namespace codable::model_errors {

namespace {

// The case an error carries, whichever accessor gives it.
template <typename Error> auto caseOf(const Error& error)
{
    if constexpr (requires { error.code(); }) {
        return error.code();
    } else {
        return error.error();
    }
}

} // namespace

JsonCodingError codingError(const model::JsonDecodingException& error)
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

JsonCodingError codingError(const common::ColorJsonException& error)
{
    switch (caseOf(error)) {
    case common::ColorJsonError::keyNotFound:
        return JsonCodingError::keyNotFound;
    case common::ColorJsonError::typeMismatch:
        return JsonCodingError::typeMismatch;
    }
    return JsonCodingError::dataCorrupted;
}

} // namespace codable::model_errors
