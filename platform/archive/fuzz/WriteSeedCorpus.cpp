// Writes the sample archives into a folder, as the fuzzer's seed corpus. The reproducers of faults found before
// are kept byte for byte in fuzz/seeds.
#include "SampleArchives.hpp"

#include <platform/testing/SeedWriter.hpp>

int main(int argc, char** argv)
{
    return platform::testing::writeSeeds(argc, argv, platform::archive::samples::sampleArchives());
}
