#pragma once

#include <QString>

#include <vector>

namespace common {

// Media that work writes into the data folder before the records that name it are committed.
enum class PendingMediaKind {
    assetFolder, // Assets/<name>
    maskFile, // Masks/<name>.PNG
};

// The data folder's journal of such media: work notes each before writing it, and the note is settled once a
// record naming it is committed. A clean-up removes only what a note of ended work names and no record does, so
// media that nothing noted (whatever the store holds or lacks) is never removed. Each note carries the process
// that wrote it: only one instance holds the data folder, so the notes of another process are of work that ended,
// and those of this process may belong to work still running. Safe to use from any thread.
class PendingMediaJournal {
public:
    struct Note {
        PendingMediaKind kind;
        QString name;
        qint64 processId;
    };

    // "Pending Media.json"
    static const QString fileName;

    explicit PendingMediaJournal(const QString& dataFolder);

    // Before the media is written. A failure is logged: the media is then written unnoted, and stays if abandoned.
    void note(PendingMediaKind kind, const QString& name) const;
    // A record naming it is committed, or the media is gone. Names compare in either case.
    void settle(PendingMediaKind kind, const QString& name) const;
    // The notes of work in other processes; none when the journal cannot be read (logged).
    [[nodiscard]] std::vector<Note> abandoned() const;

private:
    QString path_;
};

} // namespace common
