#pragma once

#include <Codable/JsonCodingError.hpp>

#include <Common/ColorComponents.hpp>
#include <Model/JsonDecoding.hpp>

#include <string>

// The JSON readers of the model and of the colour components report their own errors; the JSON form reports
// them as its coding errors.
namespace codable::model_errors {

[[nodiscard]] JsonCodingError codingError(const model::JsonDecodingException& error);
[[nodiscard]] JsonCodingError codingError(const common::ColorJsonException& error);

// The key such an error names.
template <typename Error> std::string keyOf(const Error& error)
{
    return error.detail();
}

} // namespace codable::model_errors
