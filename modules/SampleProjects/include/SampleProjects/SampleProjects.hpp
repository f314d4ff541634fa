#pragma once

#include <SampleProjects/SampleProject.hpp>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace sample_projects {

// The resource bundle "Libraries_SampleProjects.bundle": a folder whose resources are looked up by name.
class SampleProjectsBundle {
public:
    explicit SampleProjectsBundle(QString folder);

    // The first of: the application's installed data folder (share/plumo3/SampleProjects beside the
    // executable's folder), the built-in resources, "Libraries_SampleProjects.bundle" beside the executable.
    // Stops the program with "unable to find bundle named Libraries_SampleProjects" when none exists.
    [[nodiscard]] static SampleProjectsBundle locate();

    [[nodiscard]] const QString& folder() const { return folder_; }
    // The resource `name`, plus "." and the extension when one is given; none when the bundle lacks it or the
    // name would leave the bundle. Built-in resources have the "qrc" scheme.
    [[nodiscard]] std::optional<QUrl> url(const QString& name, const std::optional<QString>& extension) const;
    // The same as a path QFile opens.
    [[nodiscard]] std::optional<QString> path(const QString& name, const std::optional<QString>& extension) const;

private:
    QString folder_;
};

// Compares two version texts as dotted numbers: runs of digits by value, everything else by character, so
// "16.10" comes after "16.9" and "17.0" before "17.0.1". Negative, zero or positive.
[[nodiscard]] int compareVersions(const QString& a, const QString& b);

// Reads a catalogue property list: an array of dictionaries with "id", "image", "title" (strings) and
// "sortDate" (a date), and optionally "description", "position", "sampleId" (strings) and "iosVersion" (the
// lowest version the entry needs, "0" when absent or not a string). Entries missing a required key or
// needing a version above `systemVersion` are dropped; the rest come sorted by date, earliest first, equal
// dates in file order. Bytes that are no property list give an empty list and one console line; any other
// root gives an empty list.
[[nodiscard]] std::vector<SampleProject> readCatalogue(const QByteArray& bytes, const QString& systemVersion);

// The application's catalogue and resources.
class SampleProjects {
public:
    SampleProjects() = delete;

    // The version the catalogue's "iosVersion" entries are compared with. A desktop has no system version
    // that sample content could depend on, so the application states the one it provides the features of.
    static constexpr const char* systemVersion = "17.0";

    // "sampleProjects.plist" of the bundle, read once on first use and kept for the life of the process.
    [[nodiscard]] static const std::vector<SampleProject>& sampleProjects();
    [[nodiscard]] static std::optional<QUrl> url(const QString& name, const std::optional<QString>& extension);
    [[nodiscard]] static const SampleProjectsBundle& resourceBundle();
};

} // namespace sample_projects
