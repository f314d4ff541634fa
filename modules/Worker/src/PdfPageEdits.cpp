#include <Worker/PdfPageEdits.hpp>

#include <Worker/CompositionPlacement.hpp>
#include <Worker/LayerValueEdits.hpp>
#include <Worker/PdfElementWorker.hpp>

#include <vector>

namespace worker {

std::optional<model::Composition> settingPDFPageTicks(
    const model::Composition& composition, std::int64_t tick, bool forward)
{
    std::vector<model::ComposedElement> layers;
    layers.reserve(composition.composedElements.size());
    bool changed = false;
    for (const model::ComposedElement& layer : composition.composedElements) {
        const std::int64_t localTick = tick - layer.startTick;
        auto* pdfWorker = dynamic_cast<PdfElementWorker*>(layer.worker.get());
        if (pdfWorker == nullptr || localTick < 0 || localTick > layer.duration()) {
            layers.push_back(layer);
            continue;
        }
        if (auto turned = pdfWorker->turningPage(localTick, forward)) {
            layers.push_back(settingElement(layer, model::ComposableElementWrapper(std::move(*turned))));
            changed = true;
        } else {
            layers.push_back(layer);
        }
    }
    if (!changed) {
        return std::nullopt;
    }
    return settingComposedElements(composition, std::move(layers));
}

} // namespace worker
