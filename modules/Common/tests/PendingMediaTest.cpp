#include <Common/PendingMedia.hpp>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using common::PendingMediaJournal;
using common::PendingMediaKind;

// The data folder of a run whose journal holds notes an earlier process (process 1, never a test) left.
class PendingMediaTest : public ::testing::Test {
protected:
    [[nodiscard]] QString journalPath() const { return QDir(folder.path()).filePath(PendingMediaJournal::fileName); }

    void writeJournal(const QByteArray& bytes) const
    {
        QFile file(journalPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void plantEarlierNotes(const std::vector<std::pair<QString, QString>>& kindsAndNames) const
    {
        QJsonArray notes;
        for (const auto& [kind, name] : kindsAndNames) {
            notes.append(QJsonObject {
                { QStringLiteral("kind"), kind }, { QStringLiteral("name"), name }, { QStringLiteral("process"), 1 } });
        }
        writeJournal(QJsonDocument(QJsonObject { { QStringLiteral("notes"), notes } }).toJson());
    }

    [[nodiscard]] std::vector<std::pair<PendingMediaKind, QString>> abandoned() const
    {
        std::vector<std::pair<PendingMediaKind, QString>> found;
        for (const PendingMediaJournal::Note& note : journal.abandoned()) {
            found.emplace_back(note.kind, note.name);
        }
        return found;
    }

    [[nodiscard]] qsizetype notesInTheFile() const
    {
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return 0;
        }
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("notes")).toArray().size();
    }

    QTemporaryDir folder;
    PendingMediaJournal journal { folder.path() };
};

using Notes = std::vector<std::pair<PendingMediaKind, QString>>;

TEST_F(PendingMediaTest, OnlyTheNotesOfAnotherProcessAreAbandonedAndASettledNoteIsGone)
{
    plantEarlierNotes({ { QStringLiteral("assetFolder"), QStringLiteral("A") },
        { QStringLiteral("maskFile"), QStringLiteral("A") }, { QStringLiteral("assetFolder"), QStringLiteral("B") },
        { QStringLiteral("a kind of a later build"), QStringLiteral("C") } });
    journal.note(PendingMediaKind::assetFolder, QStringLiteral("D"));
    EXPECT_EQ(abandoned(),
        (Notes { { PendingMediaKind::assetFolder, QStringLiteral("A") },
            { PendingMediaKind::maskFile, QStringLiteral("A") },
            { PendingMediaKind::assetFolder, QStringLiteral("B") } }))
        << "work of this process may still be running";

    // Noted again by this process, the earlier note is this work's now.
    journal.note(PendingMediaKind::assetFolder, QStringLiteral("b"));
    // A name settles in either case, and only for its kind.
    journal.settle(PendingMediaKind::assetFolder, QStringLiteral("a"));
    EXPECT_EQ(abandoned(), (Notes { { PendingMediaKind::maskFile, QStringLiteral("A") } }));

    for (const QString& name : { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D") }) {
        journal.settle(PendingMediaKind::maskFile, name);
        journal.settle(PendingMediaKind::assetFolder, name);
    }
    EXPECT_FALSE(QFile::exists(journalPath())) << "an empty journal leaves no file";
    journal.settle(PendingMediaKind::assetFolder, QStringLiteral("A"));
    EXPECT_FALSE(QFile::exists(journalPath()));
}

TEST_F(PendingMediaTest, AJournalThatCannotBeReadAbandonsNothingAndIsWrittenAfresh)
{
    for (const QByteArray& bytes :
        { QByteArray("{\"notes\": [ {\"kind\""), QByteArray("[]"), QByteArray("\xff\xfe") }) {
        writeJournal(bytes);
        EXPECT_EQ(abandoned(), Notes {}) << bytes.toStdString();
        journal.settle(PendingMediaKind::assetFolder, QStringLiteral("A"));
        EXPECT_TRUE(QFile::exists(journalPath())) << "settling leaves a journal it cannot read as it is";
    }
    journal.note(PendingMediaKind::maskFile, QStringLiteral("E"));
    EXPECT_EQ(notesInTheFile(), 1);
}

TEST_F(PendingMediaTest, NotesFromManyThreadsAreAllKept)
{
    constexpr int threads = 6;
    constexpr int notesEach = 15;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([this, thread] {
            for (int index = 0; index < notesEach; ++index) {
                journal.note(PendingMediaKind::assetFolder, QStringLiteral("%1-%2").arg(thread).arg(index));
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(notesInTheFile(), threads * notesEach);
}

} // namespace
