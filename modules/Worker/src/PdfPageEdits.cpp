#include <Worker/PdfPageEdits.hpp>

#include <Worker/CompositionPlacement.hpp>
#include <Worker/DocumentEdits.hpp>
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

std::optional<model::CompositionDocument> settingPDFPageTicks(const model::CompositionDocument& document, bool forward)
{
    auto turned = settingPDFPageTicks(document.composition, document.playheadTick, forward);
    if (!turned) {
        return std::nullopt;
    }
    const auto position = selectedComposedElementIndex(document);
    model::CompositionDocument copy = document;
    copy.composition = std::move(*turned);
    copy.selectedComposedElement = position && *position < copy.composition.composedElements.size()
        ? std::optional(copy.composition.composedElements[*position])
        : std::nullopt;
    return copy;
}

} // namespace worker
