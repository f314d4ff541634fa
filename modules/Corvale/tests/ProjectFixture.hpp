#pragma once

#include <Model/CompositionDocument.hpp>
#include <Model/GalleryDocument.hpp>

#include <QImage>

#include <map>

namespace corvale_test {

// A stored project of every kind of layer (see PackageSandbox::storeRoundTripProject) and what the test keeps to
// compare with.
struct RoundTripProject {
    model::CompositionDocument document;
    model::GalleryDocument gallery;
    // The bytes of media exported as they are, by element id.
    std::map<QUuid, QByteArray> files;
    std::map<QUuid, QImage> masks;
    QByteArray thumbnail;
};

} // namespace corvale_test
