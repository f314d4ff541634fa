// Seeds of the path-record fuzz target: every record type, a cut record and a second move.
#include "TestArchives.hpp"

#include <platform/testing/SeedWriter.hpp>

int main(int argc, char** argv)
{
    using fennic_model::testing::pathRecords;
    return platform::testing::writeSeeds(argc, argv,
        {
            { "move-line-close", pathRecords({ { 0, { 1, 2 } }, { 1, { 3, 4 } }, { 4, {} } }) },
            { "every-type",
                pathRecords({ { 0, { 0, 0 } }, { 1, { 1, 0 } }, { 2, { 2, 0, 2, 1 } }, { 3, { 2, 2, 1, 2, 0, 2 } },
                    { 4, {} } }) },
            { "cut", pathRecords({ { 0, { 0, 0 } }, { 3, { 1, 1, 2, 2 } } }) },
            { "second-move", pathRecords({ { 0, { 0, 0 } }, { 0, { 1, 1 } } }) },
        });
}
