#include "ModelErrors.hpp"

namespace codable::model_errors {

JsonCodingError codingError(const model::JsonDecodingException& error)
{
    switch (error.code()) {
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
    switch (error.code()) {
    case common::ColorJsonError::keyNotFound:
        return JsonCodingError::keyNotFound;
    case common::ColorJsonError::typeMismatch:
        return JsonCodingError::typeMismatch;
    }
    return JsonCodingError::dataCorrupted;
}

} // namespace codable::model_errors
