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

// The key such an error names, whichever way the error carries it.
template <typename Error> std::string keyOf(const Error& error)
{
    if constexpr (requires { error.key(); }) {
        return error.key().toStdString();
    } else {
        return error.detail();
    }
}

} // namespace codable::model_errors
