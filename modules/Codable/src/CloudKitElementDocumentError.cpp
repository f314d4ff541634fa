#include <Codable/CloudKitElementDocumentError.hpp>

namespace codable {

std::string describe(CloudKitElementDocumentError error)
{
    switch (error) {
    case CloudKitElementDocumentError::elementDocumentNotDecodable:
        return "elementDocumentNotDecodable: the object holds neither document";
    case CloudKitElementDocumentError::elementDocumentNotEncodable:
        return "elementDocumentNotEncodable: the element document is of no known kind";
    }
    return "unknown CloudKitElementDocumentError";
}

} // namespace codable
