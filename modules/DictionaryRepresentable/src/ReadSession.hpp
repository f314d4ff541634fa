#pragma once

#include <DictionaryRepresentable/LayerDictionary.hpp>

#include <Model/MaskLoadable.hpp>

#include <QString>

#include <memory>
#include <vector>

namespace dictionary_representable {

// One top-level read of layers: gathers the mask files the layers read need, and copies them once the whole
// read has succeeded.
class ReadSession {
public:
    explicit ReadSession(const LayerReadingServices& services)
        : services_(services)
    {
    }

    [[nodiscard]] const LayerReadingServices& services() const { return services_; }

    // The mask of a layer read under `oldName` (the "uuid" text read) that now has the identifier `fresh`: a
    // loadable for the fresh layer's own mask file, sized like the old one, with the copy scheduled when the
    // old file exists. Null when the Masks folder gives no file for either name.
    [[nodiscard]] std::shared_ptr<model::MaskLoadable> maskFor(const QString& oldName, const QUuid& fresh);

    // Makes every scheduled copy. On a failure the copies already made are removed again and
    // LayerMaskCopyException is thrown.
    void commit();

private:
    struct PendingCopy {
        QString source;
        QString freshName;
    };

    const LayerReadingServices& services_;
    std::vector<PendingCopy> pending_;
};

} // namespace dictionary_representable
