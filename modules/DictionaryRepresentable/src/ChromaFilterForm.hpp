#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>

#include <Common/ChromaFilter.hpp>

// The chroma filter keeps its dictionary form as variants; these carry it into and out of the archive's objects.
namespace dictionary_representable::chroma_filter_form {

[[nodiscard]] Dictionary dictionary(const common::ChromaFilter& filter);
// Throws ChromaFilterException.
[[nodiscard]] common::ChromaFilter read(const Dictionary& dictionary);

} // namespace dictionary_representable::chroma_filter_form
