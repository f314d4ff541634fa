// Writes the sample archives into a folder, as the fuzzer's seed corpus, with the reproducers of faults found
// before (named after them).
#include "SampleArchives.hpp"

#include <platform/archive/PropertyList.hpp>
#include <platform/testing/SeedWriter.hpp>

namespace {

using namespace platform::archive;

// A keyed archive whose root is one colour object with the given entries.
QByteArray colorArchive(PlistDictionary color)
{
    color.insert(QStringLiteral("$class"), PlistValue(PlistUid { 2 }));
    PlistDictionary colorClass;
    colorClass.insert(QStringLiteral("$classname"), PlistValue("UIColor"));
    colorClass.insert(
        QStringLiteral("$classes"), PlistValue(PlistArray { PlistValue("UIColor"), PlistValue("NSObject") }));
    PlistDictionary top;
    top.insert(QStringLiteral("root"), PlistValue(PlistUid { 1 }));
    PlistDictionary archive;
    archive.insert(QStringLiteral("$archiver"), PlistValue("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), PlistValue(100000));
    archive.insert(QStringLiteral("$top"), PlistValue(top));
    archive.insert(QStringLiteral("$objects"),
        PlistValue(PlistArray { PlistValue("$null"), PlistValue(color), PlistValue(colorClass) }));
    return writePropertyList(PlistValue(archive), PropertyListFormat::binary);
}

} // namespace

int main(int argc, char** argv)
{
    platform::testing::NamedSeeds seeds = samples::sampleArchives();
    // A text component past what a drawing colour holds: it once read, but the next save refused it.
    PlistDictionary beyondHalfFloats;
    beyondHalfFloats.insert(QStringLiteral("NSRGB"), PlistValue(QByteArray("0 1 690001.58\0", 14)));
    beyondHalfFloats.insert(QStringLiteral("NSColorSpace"), PlistValue(2));
    seeds.emplace_back("reproducer-colour-beyond-half-floats", colorArchive(beyondHalfFloats));
    // A UTF-16 string with a NUL inside, which the writer cannot hold: written with a stand-in, then patched.
    QByteArray withNul = archivedData(ArchiveObject::string(QStringLiteral("Grüße_aus")));
    withNul.replace(QByteArray("\0_", 2), QByteArray("\0\0", 2));
    seeds.emplace_back("reproducer-string-with-nul", withNul);
    return platform::testing::writeSeeds(argc, argv, seeds);
}
