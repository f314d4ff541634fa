#pragma once

#include <Model/ElementKinds.hpp>

#include <platform/archive/ArchiveObject.hpp>

#include <QUuid>

namespace dictionary_representable {

// The dictionary form: string keys to numbers, strings, boxed geometry, colours, archive objects, nested
// dictionaries and arrays of dictionaries, exactly as a keyed archive holds them.
using Dictionary = platform::archive::ObjectDictionary;

// Fresh identifier -> the identifier the dictionary held, filled by every reader of a value with a "uuid".
using IdMap = model::IdMap;

} // namespace dictionary_representable
