// Archives written by Foundation's own keyed archiver (see tests/fixtures/foundation/PROVENANCE.md), read as
// they are and written back by our writer.
#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using namespace platform::archive;
using Object = ArchiveObject;

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ARCHIVE_FIXTURES_DIR "/foundation/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open fixture " << name;
        return {};
    }
    return file.readAll();
}

const ClassSet& collectionClasses()
{
    static const ClassSet classes { class_names::array, class_names::mutableArray, class_names::dictionary,
        class_names::set, class_names::mutableSet, class_names::string, class_names::number, class_names::data };
    return classes;
}

// The fixtures were written without a key, so their objects sit under "$0", "$1", ... in $top. The same
// archive with one of them under "root", every other byte of the object table as Foundation wrote it.
QByteArray withRoot(const QByteArray& archive, const QString& topKey)
{
    const PlistValue plist = readPropertyList(archive);
    const auto* entries = plist.get<PlistDictionary>();
    if (entries == nullptr || entries->find(u"$top") == nullptr
        || entries->find(u"$top")->get<PlistDictionary>() == nullptr) {
        ADD_FAILURE() << "the fixture is not a keyed archive";
        return {};
    }
    const PlistValue* object = entries->find(u"$top")->get<PlistDictionary>()->find(topKey);
    if (object == nullptr) {
        ADD_FAILURE() << "the fixture has no " << topKey.toStdString();
        return {};
    }
    PlistDictionary top;
    top.insert(QStringLiteral("root"), *object);
    PlistDictionary rewritten;
    for (const auto& [key, value] : entries->entries()) {
        rewritten.insert(key, key == u"$top" ? PlistValue(top) : value);
    }
    return writePropertyList(PlistValue(rewritten), PropertyListFormat::xml);
}

Object helloWorld()
{
    return Object::string(QStringLiteral("Hello, World!"));
}

Object mixedArray()
{
    return Object::array({ Object::boolean(true), helloWorld(), Object::integer(42) });
}

struct TopObject {
    const char* file;
    const char* topKey;
    Object expected;
};

std::vector<TopObject> topObjects()
{
    return {
        { "onevalue.xml", "$0", Object::boolean(true) },
        { "dict.xml", "$0",
            Object::dictionary({ {
                { Object::string(QStringLiteral("int")), Object::integer(1) },
                { Object::string(QStringLiteral("string")), Object::string(QStringLiteral("string")) },
                { Object::string(QStringLiteral("array")), mixedArray() },
            } }) },
        { "arrays.xml", "$0",
            Object::array({ Object::integer(1), Object::integer(1), Object::real(1.0), Object::real(1.5),
                Object::data(QByteArrayLiteral("asdfasdfadsfadsf")), Object::boolean(true), helloWorld(),
                helloWorld(), helloWorld(), Object::boolean(false), Object::boolean(false), Object::integer(42) }) },
        { "arrays.xml", "$1", mixedArray() },
        { "arrays.xml", "$2", Object::set({ Object::boolean(true) }) },
        { "arrays.xml", "$3", Object::set({ Object::integer(42), Object::boolean(true), helloWorld() }) },
    };
}

TEST(FoundationArchive, ArchivesWithoutRootReadAsNil)
{
    for (const char* name : { "onevalue.xml", "dict.xml", "arrays.xml" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(unarchivedObject(fixture(name), collectionClasses()).isNil());
    }
}

TEST(FoundationArchive, EveryTopObjectReadsAsWritten)
{
    for (const auto& [file, topKey, expected] : topObjects()) {
        SCOPED_TRACE(std::string(file) + " " + topKey);
        const Object read = unarchivedObject(withRoot(fixture(file), QString::fromLatin1(topKey)), collectionClasses());
        EXPECT_EQ(read, expected);
    }
}

TEST(FoundationArchive, WhatIsReadWritesBackAndReadsEqual)
{
    for (const auto& [file, topKey, expected] : topObjects()) {
        SCOPED_TRACE(std::string(file) + " " + topKey);
        const Object read = unarchivedObject(withRoot(fixture(file), QString::fromLatin1(topKey)), collectionClasses());
        const QByteArray written = archivedData(read);
        EXPECT_EQ(unarchivedObject(written, collectionClasses()), read);
        EXPECT_EQ(archivedData(unarchivedObject(written, collectionClasses())), written);
    }
}

TEST(FoundationArchive, AllowedClassesAdmitTheirSubclassesOnly)
{
    const ClassSet arraysOnly { class_names::array, class_names::string, class_names::number };
    EXPECT_EQ(unarchivedObject(withRoot(fixture("arrays.xml"), QStringLiteral("$1")), arraysOnly), mixedArray());
    EXPECT_THROW(std::ignore = unarchivedObject(withRoot(fixture("dict.xml"), QStringLiteral("$0")), arraysOnly),
        ArchiveException);
}

} // namespace
