#include <PersistentStore/MediaElementErrors.hpp>

#include <array>
#include <string_view>

namespace persistent_store {

namespace {

template <std::size_t N>
std::string caseName(std::string_view type, const std::array<std::string_view, N>& names, std::size_t index)
{
    std::string text(type);
    text.append(".");
    if (index < N) {
        text.append(names[index]);
    } else {
        text.append(std::to_string(index));
    }
    return text;
}

} // namespace

std::string describe(ManagedImageElementError error)
{
    static constexpr std::array<std::string_view, 7> names { "imageNotFound", "locatorNotFound",
        "locatorTypeInvalid", "nilAssetURL", "nilImageData", "uuidDoesNotMatch", "uuidNotFound" };
    return caseName("ManagedImageElementError", names, static_cast<std::size_t>(error));
}

std::string describe(ManagedVideoElementError error)
{
    static constexpr std::array<std::string_view, 6> names { "avAssetRequired", "insertNewObjectFailed",
        "nilAssetURL", "nilUUID", "phAssetOrUrlRequired", "videoTrackNotFound" };
    return caseName("ManagedVideoElementError", names, static_cast<std::size_t>(error));
}

std::string describe(MediaFileError error)
{
    static constexpr std::array<std::string_view, 2> names { "writeFailed", "copyFailed" };
    return caseName("MediaFileError", names, static_cast<std::size_t>(error));
}

std::string describe(ImageElementPersistentStoreError error)
{
    static constexpr std::array<std::string_view, 8> names { "fetchAssetsFailed",
        "cloudIdentifierLocalIdentifierNotFound", "localIdentifierNotFound", "nilAssetURL", "nilImage",
        "nilResourceURL", "requestImageFailed", "unimplementedLocatorType" };
    return caseName("ImageElementPersistentStoreError", names, static_cast<std::size_t>(error));
}

std::string describe(PDFElementPersistentStoreError error)
{
    static constexpr std::array<std::string_view, 8> names { "invalidLocatorType", "nilAssetURL", "nilLocator",
        "managedPDFElementNotFound", "pageIndexOutOfRange", "unableToLoadPage", "unableToLoadPDF",
        "unimplementedLocatorType" };
    return caseName("PDFElementPersistentStoreError", names, static_cast<std::size_t>(error));
}

std::string describe(VideoElementPersistentStoreError error)
{
    static constexpr std::array<std::string_view, 8> names { "fetchAssetsFailed",
        "cloudIdentifierLocalIdentifierNotFound", "localIdentifierNotFound", "nilAssetURL", "nilResourceURL",
        "requestVideoFailed", "unimplementedLocatorType", "uuidError" };
    return caseName("VideoElementPersistentStoreError", names, static_cast<std::size_t>(error));
}

} // namespace persistent_store
