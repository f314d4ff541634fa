#include <SampleProjects/SampleProjects.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/PropertyList.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace archive = platform::archive;
using sample_projects::compareVersions;
using sample_projects::readCatalogue;
using sample_projects::SampleProjectsBundle;

archive::PlistValue dateOn(int day)
{
    return archive::PlistDate {
        archive::Date::fromDateTime(QDateTime(QDate(2024, 1, day), QTime(12, 0), Qt::UTC)).secondsSinceReferenceDate
    };
}

archive::PlistDictionary entry(const QString& id, int day)
{
    archive::PlistDictionary dictionary;
    dictionary.insert(QStringLiteral("id"), id);
    dictionary.insert(QStringLiteral("image"), id + QStringLiteral(".jpg"));
    dictionary.insert(QStringLiteral("title"), QStringLiteral("Title ") + id);
    dictionary.insert(QStringLiteral("sortDate"), dateOn(day));
    return dictionary;
}

archive::PlistDictionary entryNeeding(const QString& id, archive::PlistValue version)
{
    archive::PlistDictionary dictionary = entry(id, 1);
    dictionary.insert(QStringLiteral("iosVersion"), std::move(version));
    return dictionary;
}

QByteArray catalogue(const archive::PlistArray& entries)
{
    return archive::writePropertyList(archive::PlistValue(entries), archive::PropertyListFormat::xml);
}

QStringList idsOf(const std::vector<sample_projects::SampleProject>& projects)
{
    QStringList ids;
    for (const auto& project : projects) {
        ids.push_back(project.id);
    }
    return ids;
}

TEST(SampleProjects, VersionsCompareAsDottedNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    for (const Case& c : { Case { "17.0", "17.0", 0 }, Case { "17.0", "17.0.1", -1 }, Case { "17.0", "16.7", 1 },
             Case { "16.10", "16.9", 1 }, Case { "16.10", "16.10", 0 }, Case { "0", "1", -1 }, Case { "9", "10", -1 },
             Case { "007", "7", 0 }, Case { "18", "17.9", 1 }, Case { "99999999999999999999", "1.0", 1 } }) {
        const int order = compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b));
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    }
}

TEST(SampleProjects, EntriesNeedingANewerSystemAreDropped)
{
    struct Case {
        archive::PlistValue required;
        const char* system;
        bool listed;
    };
    const Case cases[] = {
        { QStringLiteral("17.0"), "17.0", true },
        { QStringLiteral("17.0"), "17.0.1", true },
        { QStringLiteral("17.0"), "16.7", false },
        { QStringLiteral("16.10"), "16.10", true },
        { QStringLiteral("16.10"), "16.9", false },
        // A number where text belongs counts as no requirement.
        { archive::PlistValue(std::int64_t { 99 }), "1.0", true },
    };
    for (const Case& c : cases) {
        const auto projects = readCatalogue(
            catalogue({ entryNeeding(QStringLiteral("a"), c.required) }), QString::fromLatin1(c.system));
        EXPECT_EQ(projects.size(), c.listed ? 1u : 0u) << c.system;
    }
    EXPECT_EQ(readCatalogue(catalogue({ entry(QStringLiteral("a"), 1) }), QStringLiteral("1.0")).size(), 1u);
}

TEST(SampleProjects, EntriesComeByDateWithTiesInFileOrder)
{
    const auto projects = readCatalogue(catalogue({ entry(QStringLiteral("late"), 20), entry(QStringLiteral("tie1"), 5),
                                            entry(QStringLiteral("early"), 2), entry(QStringLiteral("tie2"), 5) }),
        QStringLiteral("17.0"));
    EXPECT_EQ(idsOf(projects), (QStringList { "early", "tie1", "tie2", "late" }));
}

TEST(SampleProjects, EntriesWithoutARequiredFieldAreDroppedAndOptionalOnesMayBeMissing)
{
    archive::PlistDictionary full = entry(QStringLiteral("full"), 1);
    full.insert(QStringLiteral("description"), QStringLiteral("About it"));
    full.insert(QStringLiteral("position"), QStringLiteral("dockedLeft"));
    full.insert(QStringLiteral("sampleId"), QStringLiteral("project1"));
    archive::PlistDictionary stringDate = entry(QStringLiteral("stringDate"), 1);
    stringDate.insert(QStringLiteral("sortDate"), QStringLiteral("2024-01-01"));
    archive::PlistArray entries { full, entry(QStringLiteral("bare"), 2), stringDate };
    const archive::PlistDictionary complete = entry(QStringLiteral("missing"), 3);
    for (const char* key : { "id", "image", "title", "sortDate" }) {
        archive::PlistDictionary missing;
        for (const auto& [name, value] : complete.entries()) {
            if (name != QLatin1String(key)) {
                missing.insert(name, value);
            }
        }
        entries.emplace_back(missing);
    }
    const auto projects = readCatalogue(catalogue(entries), QStringLiteral("17.0"));
    ASSERT_EQ(idsOf(projects), (QStringList { "full", "bare" }));
    EXPECT_EQ(projects[0].description, QStringLiteral("About it"));
    EXPECT_EQ(projects[0].position, QStringLiteral("dockedLeft"));
    EXPECT_EQ(projects[0].sampleId, QStringLiteral("project1"));
    EXPECT_EQ(projects[0].image, QStringLiteral("full.jpg"));
    EXPECT_EQ(projects[0].sortDate, QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(projects[1].description, std::nullopt);
}

TEST(SampleProjects, CataloguesOfTheWrongShapeAreEmpty)
{
    archive::PlistDictionary dictionaryRoot;
    dictionaryRoot.insert(QStringLiteral("id"), QStringLiteral("x"));
    const QByteArray damaged = QByteArrayLiteral("<?xml version=\"1.0\"?><plist><array><dict><key>id");
    const QByteArray arrayOfStrings = catalogue({ archive::PlistValue(QStringLiteral("x")) });
    for (const QByteArray& bytes :
        { archive::writePropertyList(archive::PlistValue(dictionaryRoot), archive::PropertyListFormat::binary), damaged,
            arrayOfStrings, QByteArray() }) {
        EXPECT_TRUE(readCatalogue(bytes, QStringLiteral("17.0")).empty());
    }
}

TEST(SampleProjects, TheBundleFindsItsOwnResourcesOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bundleFolder = root.filePath(QStringLiteral("bundle"));
    ASSERT_TRUE(QDir().mkpath(bundleFolder));
    for (const QString& path :
        { bundleFolder + "/intro.html", bundleFolder + "/onboarding_image.jpg", root.filePath("outside.txt") }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const SampleProjectsBundle bundle(bundleFolder);
    EXPECT_EQ(
        bundle.url(QStringLiteral("intro"), QStringLiteral("html")), QUrl::fromLocalFile(bundleFolder + "/intro.html"));
    EXPECT_EQ(bundle.url(QStringLiteral("onboarding_image.jpg"), std::nullopt),
        QUrl::fromLocalFile(bundleFolder + "/onboarding_image.jpg"));
    for (const QString& name : { QStringLiteral("missing"), QStringLiteral("../outside.txt"), QStringLiteral(""),
             root.filePath("outside.txt") }) {
        EXPECT_EQ(bundle.url(name, std::nullopt), std::nullopt) << name.toStdString();
    }
    EXPECT_EQ(bundle.url(QStringLiteral(".."), QStringLiteral("txt")), std::nullopt);
}

TEST(SampleProjects, TheApplicationCatalogueComesFromTheBuiltInBundle)
{
    EXPECT_TRUE(sample_projects::SampleProjects::resourceBundle().folder().startsWith(QLatin1Char(':')));
    EXPECT_TRUE(
        sample_projects::SampleProjects::url(QStringLiteral("sampleProjects"), QStringLiteral("plist")).has_value());
    // Every entry that ships has its page and its picture; the onboarding tutorial comes first.
    const auto& projects = sample_projects::SampleProjects::sampleProjects();
    ASSERT_FALSE(projects.empty());
    EXPECT_EQ(projects.front().id, QStringLiteral("onboarding"));
    for (const auto& project : projects) {
        EXPECT_TRUE(sample_projects::SampleProjects::url(project.id, QStringLiteral("html"))) << project.id.toStdString();
        EXPECT_TRUE(sample_projects::SampleProjects::url(project.image, std::nullopt)) << project.id.toStdString();
        if (project.sampleId) {
            EXPECT_TRUE(sample_projects::SampleProjects::url(*project.sampleId, QStringLiteral("json")));
        }
    }
    EXPECT_EQ(sample_projects::SampleProjects::url(QStringLiteral("absent"), QStringLiteral("html")), std::nullopt);
}

} // namespace
