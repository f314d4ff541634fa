#include <HelpView/Tutorial.hpp>

#include <SampleProjects/SampleProjects.hpp>

#include <platform/cloud/Record.hpp>

namespace help_view {

using platform::cloud::Asset;

const QStringList Tutorial::recordKeys { QStringLiteral("appVersion"), QStringLiteral("description"),
    QStringLiteral("image_ckAsset"), QStringLiteral("iosVersion"), QStringLiteral("position"),
    QStringLiteral("projectRecordName"), QStringLiteral("sortDate"), QStringLiteral("title"),
    QStringLiteral("tutorialId"), QStringLiteral("version") };

std::optional<Tutorial> Tutorial::fromRecord(const platform::cloud::Record& record)
{
    const auto id = record.value<QString>(QStringLiteral("tutorialId"));
    const auto appVersion = record.value<std::int64_t>(QStringLiteral("appVersion"));
    const auto image = record.value<Asset>(QStringLiteral("image_ckAsset"));
    const auto sortDate = record.value<QDateTime>(QStringLiteral("sortDate"));
    const auto title = record.value<QString>(QStringLiteral("title"));
    const auto version = record.value<std::int64_t>(QStringLiteral("version"));
    if (!id || !appVersion || !image || !image->localFile || !sortDate || !title || !version) {
        return std::nullopt;
    }
    Tutorial tutorial;
    tutorial.id = *id;
    tutorial.appVersion = *appVersion;
    tutorial.description = record.value<QString>(QStringLiteral("description"));
    tutorial.iosVersion = record.value<QString>(QStringLiteral("iosVersion"));
    tutorial.sortDate = *sortDate;
    tutorial.title = *title;
    tutorial.version = *version;
    tutorial.imageUrl = QUrl::fromLocalFile(*image->localFile);
    tutorial.position = FloatingViewPosition::fromText(record.value<QString>(QStringLiteral("position")));
    tutorial.projectRecordName = record.value<QString>(QStringLiteral("projectRecordName"));
    tutorial.recordName = record.recordID().recordName;
    return tutorial;
}

std::optional<Tutorial> Tutorial::fromSampleProject(const sample_projects::SampleProject& project)
{
    const auto html = sample_projects::SampleProjects::url(project.id, QStringLiteral("html"));
    if (!html) {
        return std::nullopt;
    }
    const auto image = sample_projects::SampleProjects::url(project.image, std::nullopt);
    if (!image) {
        return std::nullopt;
    }
    Tutorial tutorial;
    tutorial.id = project.id;
    tutorial.appVersion = 1;
    tutorial.description = project.description;
    tutorial.sortDate = project.sortDate;
    tutorial.title = project.title;
    tutorial.version = 0;
    tutorial.imageUrl = *image;
    tutorial.htmlUrl = html;
    tutorial.position = FloatingViewPosition::fromText(project.position);
    tutorial.sampleId = project.sampleId;
    return tutorial;
}

QString localPath(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc")) {
        return QLatin1Char(':') + url.path();
    }
    return url.toLocalFile();
}

} // namespace help_view
