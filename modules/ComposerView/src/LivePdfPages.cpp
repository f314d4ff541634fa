#include <ComposerView/LivePdfPages.hpp>

#include <Worker/LayerGeometry.hpp>
#include <Worker/PdfElementWorker.hpp>

namespace composer_view {

void turnPdfPagesLive(const model::Composition& composition, std::int64_t tick, bool forward)
{
    for (const model::ComposedElement& layer : composition.composedElements) {
        if (!worker::containsTick(layer, tick - layer.startTick)) {
            continue;
        }
        auto* pdf = dynamic_cast<worker::PdfElementWorker*>(layer.worker.get());
        if (pdf == nullptr || pdf->hasPageTicks()) {
            continue;
        }
        if (forward && pdf->hasNextPage()) {
            pdf->nextPage();
        } else if (!forward && pdf->hasPreviousPage()) {
            pdf->previousPage();
        }
    }
}

} // namespace composer_view
