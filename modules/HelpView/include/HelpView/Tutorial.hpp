#pragma once

#include <HelpView/FloatingViewPosition.hpp>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace platform::cloud {
class Record;
}

namespace sample_projects {
struct SampleProject;
}

namespace help_view {

// One tutorial of the list: a built-in one (a page of the sample catalogue, maybe with a project) or one
// published as a "Tutorial" cloud record (its page is downloaded when opened). Ordered by date alone.
struct Tutorial {
    QString id;
    // The lowest application level that can use the tutorial; this application's level is 1.
    qint64 appVersion = 1;
    std::optional<QString> description;
    // The system version the tutorial needs.
    std::optional<QString> iosVersion;
    QDateTime sortDate;
    QString title;
    qint64 version = 0;
    QUrl imageUrl;
    std::optional<QUrl> htmlUrl;
    std::optional<FloatingViewPosition> position;
    std::optional<QString> projectRecordName;
    std::optional<QString> recordName;
    std::optional<QString> sampleId;

    // The fields the list asks cloud records for.
    static const QStringList recordKeys;

    // A record read as a tutorial, or nothing when a required field is missing or of another type.
    [[nodiscard]] static std::optional<Tutorial> fromRecord(const platform::cloud::Record& record);
    // A catalogue entry as a tutorial, or nothing when its page or picture is not in the catalogue.
    [[nodiscard]] static std::optional<Tutorial> fromSampleProject(const sample_projects::SampleProject& project);

    friend bool operator==(const Tutorial&, const Tutorial&) = default;
    friend bool operator<(const Tutorial& a, const Tutorial& b) { return a.sortDate < b.sortDate; }
    friend bool operator<=(const Tutorial& a, const Tutorial& b) { return a.sortDate <= b.sortDate; }
    friend bool operator>(const Tutorial& a, const Tutorial& b) { return a.sortDate > b.sortDate; }
    friend bool operator>=(const Tutorial& a, const Tutorial& b) { return a.sortDate >= b.sortDate; }
};

// The path QFile and QPixmap open for a file URL or a built-in resource ("qrc") URL.
[[nodiscard]] QString localPath(const QUrl& url);

} // namespace help_view
