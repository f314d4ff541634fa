#include <Codable/JsonCodingError.hpp>

namespace codable {

std::string describe(JsonCodingError error)
{
    switch (error) {
    case JsonCodingError::keyNotFound:
        return "keyNotFound: a required key is missing";
    case JsonCodingError::valueNotFound:
        return "valueNotFound: a required key holds null";
    case JsonCodingError::typeMismatch:
        return "typeMismatch: the value has the wrong JSON type";
    case JsonCodingError::dataCorrupted:
        return "dataCorrupted: the value is not a valid one";
    case JsonCodingError::invalidValue:
        return "invalidValue: the number is not finite";
    }
    return "unknown JsonCodingError";
}

} // namespace codable
