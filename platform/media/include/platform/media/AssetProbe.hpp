#pragma once

#include <QSize>
#include <QTransform>

#include <filesystem>
#include <vector>

namespace platform::media {

struct AudioTrackProperties {
    int streamIndex = -1;
    int sampleRate = 0;
    int channelCount = 0;
    double duration = 0; // seconds
};

// What a movie or sound file holds, as far as playing it needs.
struct AssetProperties {
    bool playable = false; // a decoder exists for its video track, or for its first audio track without video
    // The file is a picture (a still or animated image format) rather than a movie or sound container.
    bool isPicture = false;
    double duration = 0; // seconds
    bool hasVideo = false;
    QSize naturalSize; // coded size of the video track, before the preferred transform
    double nominalFrameRate = 0;
    // The display-matrix rotation, clockwise in degrees (0, 90, 180 or 270), and the affine transform that
    // maps the natural frame onto the upright one in the positive quadrant.
    int rotationDegrees = 0;
    QTransform preferredTransform;
    std::vector<AudioTrackProperties> audioTracks;
};

// Throws MediaException (fileNotFound, notMedia, timedOut, invalidDimensions for an absurd video size).
AssetProperties probeAsset(const std::filesystem::path& path);

// The transform that turns a frame of `naturalSize` upright for a clockwise rotation of 0, 90, 180 or 270.
QTransform uprightTransform(int rotationDegrees, QSize naturalSize);

} // namespace platform::media
