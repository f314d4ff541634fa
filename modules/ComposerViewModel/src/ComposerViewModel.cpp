#include <ComposerViewModel/ComposerViewModel.hpp>

#include <PersistentStore/PersistentStore.hpp>

#include <QDebug>

namespace composer_view_model {

const ComposerStateAction& noChange()
{
    static const ComposerStateAction action { [](const ComposerState&) { return std::optional<ComposerState>(); } };
    return action;
}

ViewModelEnvironment ViewModelEnvironment::standard()
{
    return { mainQueueClock(), [](const model::CompositionDocument& document) {
                persistent_store::PersistentStore::shared().updateCompositionDocument(document);
            } };
}

void reportAutosaveFailure(const char* what)
{
    qWarning().noquote().nospace() << "SYNCHRONIZE ERROR: " << what;
}

} // namespace composer_view_model
