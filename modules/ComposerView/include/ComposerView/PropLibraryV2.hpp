#pragma once

#include <ComposerView/PropLibraryV2Reader.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Model/ComposableElementWrapper.hpp>

#include <QByteArray>
#include <QString>

namespace composer_view {

// A prop of the prop library: one drawing sequence or composition from a stream of big-endian tagged records. Every
// element, drawing and layer gets a fresh id; layers get their workers from `dispatch`. Throws
// PropLibraryV2DeserializerException; the file form also std::system_error when the file cannot be opened.
[[nodiscard]] model::ComposableElementWrapper readPropLibraryV2(
    const QByteArray& data, const codable::ElementKindDispatch& dispatch);
[[nodiscard]] model::ComposableElementWrapper readPropLibraryV2(
    const QString& path, const codable::ElementKindDispatch& dispatch);
// One element record at the reader's position.
[[nodiscard]] model::ComposableElementWrapper readPropLibraryV2(
    PropLibraryV2Reader& reader, const codable::ElementKindDispatch& dispatch);

} // namespace composer_view
