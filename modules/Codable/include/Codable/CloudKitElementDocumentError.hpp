#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace codable {

// The errors of the cloud element document's own JSON form.
enum class CloudKitElementDocumentError {
    // Reading: neither "compositionDocument" nor "drawingSequenceDocument" holds a value.
    elementDocumentNotDecodable,
    // Writing: the element document is neither a composition document nor a drawing-sequence document.
    elementDocumentNotEncodable,
};

[[nodiscard]] std::string describe(CloudKitElementDocumentError error);

using CloudKitElementDocumentException = platform::errors::CodedException<CloudKitElementDocumentError>;

} // namespace codable
