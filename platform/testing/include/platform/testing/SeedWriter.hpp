#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace platform::testing {

using NamedSeeds = std::vector<std::pair<std::string, QByteArray>>;

// The main of a fuzz target's seed writer: writes each seed under its name into the folder given as the one
// argument. Returns the process's exit status.
inline int writeSeeds(int argc, char** argv, const NamedSeeds& seeds)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto& [name, bytes] : seeds) {
        QFile file(QDir(folder).filePath(QString::fromStdString(name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace platform::testing
