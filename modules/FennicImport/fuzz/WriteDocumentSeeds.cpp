// Seeds of the document fuzz target: data entries of compositions placing drawing sequences with shapes, paths,
// colours and motion, a text and an image clip, and a document placing itself.
#include "TestArchives.hpp"

#include <platform/testing/SeedWriter.hpp>

int main(int argc, char** argv)
{
    using namespace fennic_model::testing;
    const Fixture ring = shape({ path(square(0, 0, 10, true), true), path(square(2, 2, 6, false), true) },
        gradientColor({ { Qt::red, 0 }, { Qt::blue, 1 } }, 1, { 0, 0 }, { 3, 4 }));
    const Fixture frame = drawing("D", { drawingLayer({ ring, shape({ path(square(20, 0, 5, true), false) }, solidColor(Qt::green)) }) });
    Fixture placement = composedClip("S", 45, 2, { 0, 15 });
    return platform::testing::writeSeeds(argc, argv,
        {
            { "composition", documentArchive({ drawingSequence("S", { frame, frame }, 12), imageClip("I"),
                                 composition("C", { placement, composedClip("I", 0, 0), composedClip("S", 5, 0) }) }) },
            { "text", documentArchive({ textClip("T"), composition("C", { composedClip("T", 0, 0) }) }) },
            { "self-placing", documentArchive({ composition("C", { composedClip("C", 0, 0) }) }) },
            { "sequence", documentArchive({ drawingSequence("S", { frame }, 24) }) },
        });
}
