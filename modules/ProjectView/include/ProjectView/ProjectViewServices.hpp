#pragma once

#include <Common/Cancellation.hpp>
#include <Common/NotificationCenter.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <Record/ImageSettingsPanel.hpp>

#include <MetalGlobals/DisplayLink.hpp>

#include <platform/async/Promise.hpp>
#include <platform/media/AudioOutput.hpp>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace camera {
class Camera;
}

namespace project_view {

class ScreenSource;

// What the project screen needs from outside; an absent member means the application's own.
struct ProjectViewServices {
    // Opens the document over the view (a progress overlay while the pictures are cached); the canceler stops it.
    std::function<platform::async::Promise<void>(
        const model::CompositionDocument&, QWidget&, std::shared_ptr<common::Canceler>)>
        load;
    // Writes the document to its store; throws when that fails.
    std::function<void(const model::CompositionDocument&)> saveDocument;
    // The gallery entry of the stored document, if it has one; throws when the store cannot be read.
    std::function<std::optional<model::GalleryDocument>(const model::CompositionDocument&)> galleryDocument;
    common::NotificationCenter* notificationCenter = nullptr;
    // Where playback and the movie preview play their sound.
    std::function<std::unique_ptr<platform::media::AudioOutput>()> makeAudioOutput;
    // The frame clock of playback.
    std::function<std::unique_ptr<metal_globals::DisplayLink>()> makeDisplayLink;
    record::ImageSettingsPanelFactory makeImageSettingsPanel;
    // Attaches the floating tutorial player, when one is shown, to the view; none leaves it where it stands.
    std::function<void(QWidget*)> dockFloatingPlayer;
    // Null: the recordings' camera, else the application's (the recordings then take it too).
    camera::Camera* camera = nullptr;
    // Null: the application's screens.
    ScreenSource* screens = nullptr;

    // The members left absent filled with the application's: the composition loader, the shared store, the
    // default notification centre, the default sound device, a timer display link, the application's tutorial player,
    // the shared camera and the application's screens. The movies of video layers are where the recordings find them.
    [[nodiscard]] ProjectViewServices resolved() const;
};

} // namespace project_view
