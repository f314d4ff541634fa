#include "DocumentFiles.hpp"

#include <platform/files/Zip.hpp>

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace fennic_import::testing {

void writeZip(const QString& path, const Entries& entries)
{
    platform::files::ZipWriter writer(path);
    for (const auto& [name, bytes] : entries) {
        writer.addBytes(name, bytes);
    }
    writer.close();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void disguise(const QString& path)
{
    QByteArray bytes = fileBytes(path);
    bytes.replace(0, 4, QByteArray("\x6E\x66\x51\x5A", 4));
    writeFile(path, bytes);
}

void run(const QString& program, const QStringList& arguments, const QString& workingDirectory, const QByteArray& input)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForStarted(60'000)) << program.toStdString();
    if (!input.isEmpty()) {
        process.write(input);
    }
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(120'000)) << program.toStdString();
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

} // namespace fennic_import::testing
