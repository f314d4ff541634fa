#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace sample_projects {

// One entry of the sample-project catalogue.
struct SampleProject {
    // Also the base name of the entry's page ("html") in the bundle.
    QString id;
    std::optional<QString> description;
    // Resource name of the entry's picture, with its extension.
    QString image;
    // Where the tutorial player docks: "dockedLeft" or "dockedRight".
    std::optional<QString> position;
    // Base name of the entry's project file ("json") in the bundle.
    std::optional<QString> sampleId;
    QDateTime sortDate;
    QString title;

    friend bool operator==(const SampleProject&, const SampleProject&) = default;
};

} // namespace sample_projects
