#include <SampleProjects/SampleProjects.hpp>

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/PropertyList.hpp>
#include <platform/archive/PropertyListError.hpp>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <mutex>

// Outside any namespace, as Qt's resource initialisation requires.
static void initialiseSampleProjectsResources()
{
    Q_INIT_RESOURCE(SampleProjectsBundle);
}

namespace sample_projects {

namespace archive = platform::archive;

namespace {

const QString bundleName = QStringLiteral("Libraries_SampleProjects.bundle");

bool isBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

const QString* stringEntry(const archive::PlistDictionary& entry, QStringView key)
{
    const archive::PlistValue* value = entry.find(key);
    return value != nullptr ? value->get<QString>() : nullptr;
}

std::optional<QString> optionalString(const archive::PlistDictionary& entry, QStringView key)
{
    const QString* text = stringEntry(entry, key);
    return text != nullptr ? std::optional<QString>(*text) : std::nullopt;
}

std::optional<SampleProject> readEntry(const archive::PlistDictionary& entry, const QString& systemVersion)
{
    const QString* id = stringEntry(entry, u"id");
    const QString* image = stringEntry(entry, u"image");
    const QString* title = stringEntry(entry, u"title");
    const archive::PlistValue* sortDateValue = entry.find(u"sortDate");
    const archive::PlistDate* sortDate = sortDateValue != nullptr ? sortDateValue->get<archive::PlistDate>() : nullptr;
    if (id == nullptr || image == nullptr || title == nullptr || sortDate == nullptr) {
        return std::nullopt;
    }
    const QString requiredVersion = optionalString(entry, u"iosVersion").value_or(QStringLiteral("0"));
    if (compareVersions(requiredVersion, systemVersion) > 0) {
        return std::nullopt;
    }
    return SampleProject { *id, optionalString(entry, u"description"), *image, optionalString(entry, u"position"),
        optionalString(entry, u"sampleId"), archive::Date { sortDate->secondsSinceReferenceDate }.toDateTime(),
        *title };
}

} // namespace

SampleProjectsBundle::SampleProjectsBundle(QString folder)
    : folder_(std::move(folder))
{
}

SampleProjectsBundle SampleProjectsBundle::locate()
{
    initialiseSampleProjectsResources();
    const QString executableFolder = QCoreApplication::applicationDirPath();
    QStringList candidates;
    if (!executableFolder.isEmpty()) {
        candidates.push_back(QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/plumo3/SampleProjects")));
    }
    candidates.push_back(QStringLiteral(":/") + bundleName);
    if (!executableFolder.isEmpty()) {
        candidates.push_back(QDir(executableFolder).absoluteFilePath(bundleName));
    }
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir()) {
            return SampleProjectsBundle(QDir::cleanPath(candidate));
        }
    }
    qFatal("unable to find bundle named Libraries_SampleProjects");
}

std::optional<QString> SampleProjectsBundle::path(const QString& name, const std::optional<QString>& extension) const
{
    const QString fileName = extension ? name + QLatin1Char('.') + *extension : name;
    if (!isBareName(name) || (extension && !isBareName(fileName))) {
        return std::nullopt;
    }
    const QString candidate = folder_ + QLatin1Char('/') + fileName;
    if (!QFileInfo(candidate).isFile()) {
        return std::nullopt;
    }
    return candidate;
}

std::optional<QUrl> SampleProjectsBundle::url(const QString& name, const std::optional<QString>& extension) const
{
    const std::optional<QString> found = path(name, extension);
    if (!found) {
        return std::nullopt;
    }
    if (found->startsWith(QLatin1Char(':'))) {
        return QUrl(QStringLiteral("qrc") + *found);
    }
    return QUrl::fromLocalFile(*found);
}

int compareVersions(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            // Compare the runs by value without converting (they may be longer than any integer).
            QStringView runA = QStringView(a).mid(i, endA - i);
            QStringView runB = QStringView(b).mid(j, endB - j);
            while (runA.size() > 1 && runA.front() == QLatin1Char('0')) {
                runA = runA.mid(1);
            }
            while (runB.size() > 1 && runB.front() == QLatin1Char('0')) {
                runB = runB.mid(1);
            }
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order < 0 ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

std::vector<SampleProject> readCatalogue(const QByteArray& bytes, const QString& systemVersion)
{
    archive::PlistValue root;
    try {
        root = archive::readPropertyList(bytes);
    } catch (const archive::PropertyListException& exception) {
        qWarning().noquote() << exception.what();
        return {};
    }
    const archive::PlistArray* entries = root.get<archive::PlistArray>();
    if (entries == nullptr) {
        return {};
    }
    std::vector<SampleProject> projects;
    for (const archive::PlistValue& value : *entries) {
        const archive::PlistDictionary* entry = value.get<archive::PlistDictionary>();
        if (entry == nullptr) {
            return {};
        }
        if (std::optional<SampleProject> project = readEntry(*entry, systemVersion)) {
            projects.push_back(std::move(*project));
        }
    }
    std::stable_sort(projects.begin(), projects.end(),
        [](const SampleProject& a, const SampleProject& b) { return a.sortDate < b.sortDate; });
    return projects;
}

const SampleProjectsBundle& SampleProjects::resourceBundle()
{
    static const SampleProjectsBundle bundle = SampleProjectsBundle::locate();
    return bundle;
}

const std::vector<SampleProject>& SampleProjects::sampleProjects()
{
    static const std::vector<SampleProject> projects = [] {
        const std::optional<QString> path
            = resourceBundle().path(QStringLiteral("sampleProjects"), QStringLiteral("plist"));
        QFile file(path.value_or(QString()));
        if (!path || !file.open(QIODevice::ReadOnly)) {
            return std::vector<SampleProject> {};
        }
        return readCatalogue(file.readAll(), QString::fromLatin1(systemVersion));
    }();
    return projects;
}

std::optional<QUrl> SampleProjects::url(const QString& name, const std::optional<QString>& extension)
{
    return resourceBundle().url(name, extension);
}

} // namespace sample_projects
