#pragma once

#include <Model/Drawing.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include <QHash>
#include <QUuid>

#include <cstdint>

namespace drawing {

// Issues the versions of edited drawings, so that one drawing never gets the same number twice between two
// resets whatever drawing value an edit starts from. Main thread only.
class DrawingVersionManager {
public:
    [[nodiscard]] static DrawingVersionManager& shared();

    // One more than the last number issued for the drawing's id, or than its own version when none was issued.
    // Past the largest 32-bit value the count wraps to the smallest one.
    [[nodiscard]] std::int32_t nextVersion(const model::Drawing& drawing);
    // Forgets every issued number.
    void reset();

private:
    QHash<QUuid, std::int32_t> uuidToVersionMap_;
};

} // namespace drawing
