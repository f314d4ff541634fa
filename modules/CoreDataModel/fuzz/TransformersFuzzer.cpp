// Feeds stored attribute values to the store's six value transformers. A transformer refuses damaged bytes by
// reading them as nothing; whatever it reads must save again and read back to the same bytes.
#include "TransformerInputs.hpp"

#include <CoreDataModel/ValueTransformers.hpp>
#include <platform/archive/PropertyList.hpp>
#include <platform/testing/FuzzRoundTrip.hpp>

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

// Font descriptors read fonts, which need the application's font database; no window is shown.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace core_data_model;
    if (size == 0) {
        return 0;
    }
    const auto& order = fuzz::transformerOrder;
    const auto* transformer = valueTransformers()->transformer(order[data[0] % order.size()]);
    const QByteArray stored(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const std::any value = transformer->decode(stored);
    if (!value.has_value()) {
        return 0;
    }
    platform::testing::requireRoundTrip(value, transformer->encode, [transformer](const QByteArray& bytes) {
        std::any again = transformer->decode(bytes);
        if (!again.has_value()) {
            throw std::runtime_error("the transformer reads its own bytes as nothing");
        }
        return again;
    }, platform::archive::samePropertyList);
    return 0;
}
