#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace fennic_import::testing {

using Entries = std::vector<std::pair<QString, QByteArray>>;

// A zip archive of the entries, written by our own writer.
void writeZip(const QString& path, const Entries& entries);
// Replaces the first four bytes with the product's disguise "ZQfn" (6E 66 51 5A).
void disguise(const QString& path);
[[nodiscard]] QByteArray fileBytes(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Runs a program to the end; its exit status must be 0.
void run(const QString& program, const QStringList& arguments, const QString& workingDirectory,
    const QByteArray& input = {});

} // namespace fennic_import::testing
