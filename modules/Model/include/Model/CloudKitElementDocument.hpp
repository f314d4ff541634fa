#pragma once

#include <Model/ElementDocument.hpp>

#include <QString>
#include <QUuid>

#include <map>
#include <memory>

namespace model {

// An editor document packaged for transfer with one text per asset id of the document (supplied and read by the
// transfer code). No equality: documents are compared by whoever knows their kind.
struct CloudKitElementDocument {
    std::map<QUuid, QString> assetMap;
    std::shared_ptr<const ElementDocument> elementDocument;
};

} // namespace model
