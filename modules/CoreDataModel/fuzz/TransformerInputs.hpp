#pragma once

#include <QByteArray>

#include <array>
#include <string_view>

#include <CoreDataModel/ValueTransformers.hpp>

// A fuzz input for the store's value transformers: its first byte chooses one of the six, the rest is the
// stored value that transformer reads.
namespace core_data_model::fuzz {

inline constexpr std::array<std::string_view, 6> transformerOrder { transformer_names::colorSerializer,
    transformer_names::url, transformer_names::value, transformer_names::pdfPageTick, transformer_names::color,
    transformer_names::fontDescriptor };

inline QByteArray input(std::size_t transformerIndex, const QByteArray& stored)
{
    return QByteArray(1, static_cast<char>(transformerIndex)) + stored;
}

} // namespace core_data_model::fuzz
