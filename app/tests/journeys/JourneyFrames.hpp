#pragma once

// The pictures an export makes, held against the same project drawn offscreen at the same tick by the frame renderer
// the exports and the still share.
#include <MemoryManager/MemoryManager.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <QImage>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace journeys {

// How far an output's picture may stray from the offscreen one, block by block (mean colours, CIE76): `flat` where
// the offscreen block is of one colour, `edges` where it holds an edge, which a codec smears and a palette dithers.
struct FrameTolerance {
    double flat = 0;
    double edges = 0;
};

// The output against the offscreen picture of the same size, both as a movie shows them (a transparent pixel
// black); on a mismatch both are written among the test artifacts as <name>-output.png and <name>-offscreen.png
// (nothing is written without a name, for checks that wait until the pictures agree).
[[nodiscard]] ::testing::AssertionResult picturesAlike(
    const QImage& output, const QImage& offscreen, FrameTolerance tolerance, const QString& name);

// A project as the store holds it, loaded afresh with workers and a memory manager of its own (so that no screen's
// playback moves it), drawn offscreen at any tick.
class OffscreenProject {
public:
    // Throws what the store throws for a project it cannot read.
    explicit OffscreenProject(const model::GalleryDocument& project);
    ~OffscreenProject();
    OffscreenProject(const OffscreenProject&) = delete;
    OffscreenProject& operator=(const OffscreenProject&) = delete;

    [[nodiscard]] const model::CompositionDocument& document() const { return document_; }

    // The composition at `tick` drawn at `size` once every layer is loaded there and shows its frame of that tick,
    // as a still export draws it; a null image when a layer cannot load. Pictures already drawn are kept.
    [[nodiscard]] QImage at(double tick, QSize size);

private:
    model::CompositionDocument document_;
    memory_manager::MemoryManager memory_;
    std::map<std::pair<double, std::pair<int, int>>, QImage> drawn_;
};

} // namespace journeys
