#pragma once

#include "CodingPath.hpp"

#include <Codable/CodableError.hpp>
#include <Codable/ElementKindDispatch.hpp>
#include <Codable/JsonCodingError.hpp>
#include <Codable/JsonDecoder.hpp>

#include "ModelErrors.hpp"

#include <QString>

#include <string>
#include <utility>

namespace codable {

// The state of one read: where it is, what it may make, and how far it may go.
class DecodingContext {
public:
    DecodingContext(const ElementKindDispatch& dispatch, const JsonReadingLimits& limits);

    [[nodiscard]] const ElementKindDispatch& dispatch() const { return dispatch_; }
    [[nodiscard]] const JsonReadingLimits& limits() const { return limits_; }
    [[nodiscard]] const CodingPath& path() const { return path_; }

    // Enters a key or array position; refuses nesting beyond the limit as corrupted data.
    [[nodiscard]] CodingPath::Guard enter(CodingPath::Segment segment);

    [[noreturn]] void fail(JsonCodingError error) const;
    [[noreturn]] void fail(JsonCodingError error, const QString& key) const;
    [[noreturn]] void fail(CodableError error) const;

    // Runs a read and gives every error it raises without a key path the current one: the value forms and the
    // model's own JSON readers report no path or only their last key.
    template <typename Read> decltype(auto) withPath(Read&& read) const
    {
        try {
            return std::forward<Read>(read)();
        } catch (const JsonCodingException& error) {
            if (!error.detail().empty()) {
                throw;
            }
            throw JsonCodingException(error.code(), path_.text());
        } catch (const model::JsonDecodingException& error) {
            throw JsonCodingException(
                model_errors::codingError(error), CodingPath::joined(path_.text(), model_errors::keyOf(error)));
        } catch (const common::ColorJsonException& error) {
            throw JsonCodingException(
                model_errors::codingError(error), CodingPath::joined(path_.text(), model_errors::keyOf(error)));
        }
    }

private:
    const ElementKindDispatch& dispatch_;
    const JsonReadingLimits& limits_;
    CodingPath path_;
};

} // namespace codable
