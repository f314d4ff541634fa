#pragma once

#include <platform/async/QueueSpecific.hpp>
#include <platform/hashing/Hasher.hpp>

#include <QLatin1StringView>
#include <QString>

#include <string_view>

namespace common {

// The name of a notification posted on the application's notification centre; some also serve as user-info keys.
class NotificationName {
public:
    constexpr explicit NotificationName(QLatin1StringView rawValue)
        : rawValue_(rawValue)
    {
    }

    [[nodiscard]] constexpr QLatin1StringView rawValue() const { return rawValue_; }
    [[nodiscard]] QString toString() const { return QString(rawValue_); }

    friend constexpr bool operator==(const NotificationName& a, const NotificationName& b)
    {
        return a.text() == b.text();
    }

    void hash(platform::hashing::Hasher& hasher) const { hasher.combine(text()); }

    // The editor or project screen was left after the project's document was saved.
    // User info: `galleryDocument` -> the project's gallery document.
    static const NotificationName elementDocumentEdited;
    // A new gallery thumbnail of a project was stored. User info: `galleryDocumentIdKey` -> the gallery
    // document's identifier, `galleryDocumentThumbnailDataKey` -> the thumbnail image data.
    static const NotificationName galleryThumbnailUpdated;
    // A cloud-record query subscription sent a notification. User info: `tutorialNotificationKey` -> it.
    static const NotificationName tutorialNotificationReceived;
    // The new-tutorial indicator was switched. User info: `tutorialIndicatorVisibleKey` -> the new state.
    static const NotificationName tutorialIndicatorVisible;
    // A video layer's worker has a new frame texture; posted by the worker, without user info.
    static const NotificationName videoElementTextureUpdated;
    // A user-info key: the gallery document of `elementDocumentEdited`.
    static const NotificationName galleryDocument;

private:
    [[nodiscard]] constexpr std::string_view text() const
    {
        return { rawValue_.data(), static_cast<std::size_t>(rawValue_.size()) };
    }

    QLatin1StringView rawValue_;
};

inline constexpr NotificationName NotificationName::elementDocumentEdited { QLatin1StringView(
    "com.plumo.ElementDocumentEdited") };
inline constexpr NotificationName NotificationName::galleryThumbnailUpdated { QLatin1StringView(
    "com.plumo.GalleryThumbnailUpdated") };
inline constexpr NotificationName NotificationName::tutorialNotificationReceived { QLatin1StringView(
    "com.plumo.TutorialNotificationReceived") };
inline constexpr NotificationName NotificationName::tutorialIndicatorVisible { QLatin1StringView(
    "com.plumo.tutorialIndicatorVisible") };
inline constexpr NotificationName NotificationName::videoElementTextureUpdated { QLatin1StringView(
    "com.plumo.VideoElementTextureUpdated") };
inline constexpr NotificationName NotificationName::galleryDocument { QLatin1StringView("galleryDocument") };

// User-info keys.
inline constexpr QLatin1StringView galleryDocumentIdKey { "galleryDocumentId" };
inline constexpr QLatin1StringView galleryDocumentThumbnailDataKey { "galleryDocumentThumbnailData" };
inline constexpr QLatin1StringView tutorialNotificationKey { "notification" };
inline constexpr NotificationName tutorialIndicatorVisibleKey { QLatin1StringView("tutorialIndicatorVisible") };

// The keys under which the main navigation records the open screen for state restoration.
namespace StateRestorationKey {
// The persistent-store URI of the open project's document.
inline constexpr QLatin1StringView compositionDocumentURI { "compositionDocumentURI" };
// The gallery's search text.
inline constexpr QLatin1StringView gallerySearchKey { "gallerySearchKey" };
// Whether the editor screen is open.
inline constexpr QLatin1StringView isComposerViewOpen { "isComposerViewOpen" };
// Whether the project (playback) screen is open.
inline constexpr QLatin1StringView isProjectViewOpen { "isProjectViewOpen" };
// The name of the persistent container that holds the open project.
inline constexpr QLatin1StringView persistentContainerName { "persistentContainerName" };
} // namespace StateRestorationKey

// The clipboard type under which a copied layer is put, and looked for when pasting.
inline constexpr QLatin1StringView composedElementPasteboardType { "com.plumo.plumo3.ComposedElement" };

// The value the main queue carries under the shared key; any two are equal.
struct DispatchSpecificValue {
    friend constexpr bool operator==(const DispatchSpecificValue&, const DispatchSpecificValue&) { return true; }
    void hash(platform::hashing::Hasher&) const { }
};

// The shared key by which code tells whether it runs on the main queue.
const platform::async::QueueSpecificKey<DispatchSpecificValue>& dispatchSpecificKey();

// Marks the main queue with the shared key. Called once at launch, before anything asks isMainQueue().
void markMainQueue();

// True when the caller runs on the main queue after markMainQueue(); false everywhere before it. Any thread.
bool isMainQueue();

} // namespace common
