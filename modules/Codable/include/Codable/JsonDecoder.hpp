#pragma once

#include <Codable/CodableTypes.hpp>
#include <Codable/ElementKindDispatch.hpp>

#include <QByteArray>

#include <cstddef>

namespace codable {

// Bounds on a JSON text from outside: anything beyond them is refused as corrupted data before it can exhaust
// memory or stack.
struct JsonReadingLimits {
    // Bytes of JSON text.
    qsizetype maxBytes = qsizetype { 256 } * 1024 * 1024;
    // Nesting of objects and arrays below the root.
    std::size_t maxDepth = 512;
    // Indexes in one index set (a selection), which the text gives as runs.
    std::int64_t maxIndexSetCount = std::int64_t { 1 } << 20;
};

// Reads values of the JSON form from UTF-8 JSON text, parsed by Qt's JSON classes (QJsonDocument), which keep
// whole numbers of the 64-bit range exactly (ticks beyond 2^53 included) and refuse nesting beyond their own limit.
// Identifiers are kept as read; every value gets a new, empty store identifier, and every layer a new worker from the
// dispatch. The first failure ends the read and nothing is returned: JsonCodingException, CodableException or
// CloudKitElementDocumentException, each naming the key path where it failed.
class JsonDecoder {
public:
    explicit JsonDecoder(const ElementKindDispatch& dispatch, JsonReadingLimits limits = {});

    template <typename T> [[nodiscard]] T decode(const QByteArray& json) const;

private:
    const ElementKindDispatch& dispatch_;
    JsonReadingLimits limits_;
};

#define CODABLE_DECLARE_DECODE(T) extern template T JsonDecoder::decode<T>(const QByteArray&) const;
CODABLE_FOR_EACH_TYPE(CODABLE_DECLARE_DECODE)
#undef CODABLE_DECLARE_DECODE

} // namespace codable
