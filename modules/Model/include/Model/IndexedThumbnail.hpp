#pragma once

#include <QImage>

#include <cstdint>

namespace model {

// One thumbnail with its position in an element's thumbnail sequence.
struct IndexedThumbnail {
    std::int64_t index = 0;
    QImage image;
};

} // namespace model
