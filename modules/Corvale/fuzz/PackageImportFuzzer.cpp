// Feeds package bytes to the import, each input in a sandbox of its own (store, folders, photo library). Whatever
// the bytes, the import settles; a refused package leaves no file and no project; an imported project exports
// as a package that imports again to a project of the same layers.
#include "Sandbox.hpp"
#include "Settled.hpp"

#include <Corvale/ProjectPackages.hpp>

#include <platform/testing/FuzzRoundTrip.hpp>

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

using corvale_test::Sandbox;
using corvale_test::settle;
using platform::testing::fuzzFinding;

// The kinds of every layer at every depth, in order.
void layerKinds(const model::Composition& composition, std::vector<int>& kinds)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        kinds.push_back(static_cast<int>(layer.element.kind()));
        if (const model::Composition* nested = layer.element.composition()) {
            layerKinds(*nested, kinds);
        }
    }
}

std::vector<int> layerKinds(const model::Composition& composition)
{
    std::vector<int> kinds;
    layerKinds(composition, kinds);
    return kinds;
}

} // namespace

// Text layers read fonts, which need the application's font database; no window is shown.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Sandbox sandbox;
    const QString picked = sandbox.path(QStringLiteral("picked.plumo-cy"));
    corvale_test::writeFile(picked, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const auto imported = settle(corvale::importProjectPackage(sandbox.services(), picked));
    if (!imported.settled) {
        fuzzFinding("the import never settled");
    }
    if (!imported.value) {
        if (!sandbox.mediaFiles().isEmpty() || sandbox.projectCount() != 0) {
            fuzzFinding("a refused package left files or a project behind");
        }
        return 0;
    }

    const model::CompositionDocument project = sandbox.storedProject(*imported.value);
    const auto exported = settle(corvale::exportProjectPackage(
        sandbox.services(), model::makeElementDocument(project), imported.value->thumbnailData));
    if (!exported.value) {
        fuzzFinding("an imported project does not export");
    }
    const auto again = settle(corvale::importProjectPackage(sandbox.services(), *exported.value));
    if (!again.value) {
        fuzzFinding("an exported package does not import");
    }
    if (layerKinds(sandbox.storedProject(*again.value).composition) != layerKinds(project.composition)) {
        fuzzFinding("the layers changed on the way round");
    }
    return 0;
}
