#pragma once

#include <QByteArray>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::objectstore {

// Turns the in-memory object of a transformable attribute into the bytes stored for it and back.
// `encode` receives a non-empty object and throws (any exception) when it cannot encode it; the save
// then fails with transformFailed and keeps its changes. `decode` returns an empty std::any for bytes it
// refuses, so a damaged value reads as null instead of stopping the read.
struct ValueTransformer {
    std::function<QByteArray(const std::any&)> encode;
    std::function<std::any(const QByteArray&)> decode;
};

// Value transformers by name; the schema's transformable attributes name theirs, and a store refuses to
// open when one is missing. Filled at start-up, then shared read-only by the stores.
class ValueTransformerRegistry {
public:
    // Adds or replaces the transformer of that name.
    void setTransformer(std::string name, ValueTransformer transformer);

    [[nodiscard]] const ValueTransformer* transformer(std::string_view name) const;
    [[nodiscard]] bool contains(std::string_view name) const { return transformer(name) != nullptr; }

private:
    std::map<std::string, ValueTransformer, std::less<>> transformers_;
};

} // namespace platform::objectstore
