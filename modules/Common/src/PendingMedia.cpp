#include <Common/PendingMedia.hpp>

#include <Common/DebugLog.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <mutex>
#include <optional>

namespace common {
namespace {

// Every journal in this process is read, changed and written under this lock.
std::mutex& journalLock()
{
    static std::mutex lock;
    return lock;
}

void logFailure(const QString& what, const QString& path)
{
    debugLog(DLogWarningLevel::error, QStringLiteral("ERROR %1: %2").arg(what, path));
}

QString kindText(PendingMediaKind kind)
{
    return kind == PendingMediaKind::assetFolder ? QStringLiteral("assetFolder") : QStringLiteral("maskFile");
}

std::optional<PendingMediaKind> kindOf(const QString& text)
{
    for (const PendingMediaKind kind : { PendingMediaKind::assetFolder, PendingMediaKind::maskFile }) {
        if (text == kindText(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

bool sameMedia(const PendingMediaJournal::Note& note, PendingMediaKind kind, const QString& name)
{
    return note.kind == kind && note.name.compare(name, Qt::CaseInsensitive) == 0;
}

// None when the file is there but cannot be read as a journal; an entry of a kind this build does not know is
// passed over.
std::optional<std::vector<PendingMediaJournal::Note>> readNotes(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return std::vector<PendingMediaJournal::Note> {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logFailure(QStringLiteral("READING THE PENDING MEDIA JOURNAL"), path);
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        logFailure(QStringLiteral("READING THE PENDING MEDIA JOURNAL, NOT A JOURNAL"), path);
        return std::nullopt;
    }
    std::vector<PendingMediaJournal::Note> notes;
    for (const QJsonValue& value : document.object().value(QStringLiteral("notes")).toArray()) {
        const QJsonObject entry = value.toObject();
        const std::optional<PendingMediaKind> kind = kindOf(entry.value(QStringLiteral("kind")).toString());
        const QString name = entry.value(QStringLiteral("name")).toString();
        if (kind && !name.isEmpty()) {
            notes.push_back({ *kind, name, entry.value(QStringLiteral("process")).toInteger() });
        }
    }
    return notes;
}

// Written whole beside the journal and renamed over it, so that a run killed meanwhile leaves the one before.
bool writeNotes(const QString& path, const std::vector<PendingMediaJournal::Note>& notes)
{
    if (notes.empty()) {
        return !QFile::exists(path) || QFile::remove(path);
    }
    QJsonArray entries;
    for (const PendingMediaJournal::Note& note : notes) {
        entries.append(QJsonObject { { QStringLiteral("kind"), kindText(note.kind) },
            { QStringLiteral("name"), note.name }, { QStringLiteral("process"), note.processId } });
    }
    const QByteArray bytes = QJsonDocument(QJsonObject { { QStringLiteral("notes"), entries } }).toJson();
    QSaveFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

const QString PendingMediaJournal::fileName = QStringLiteral("Pending Media.json");

PendingMediaJournal::PendingMediaJournal(const QString& dataFolder)
    : path_(QDir(dataFolder).filePath(fileName))
{
}

void PendingMediaJournal::note(PendingMediaKind kind, const QString& name) const
{
    const std::lock_guard guard(journalLock());
    std::vector<Note> notes = readNotes(path_).value_or(std::vector<Note> {});
    const qint64 process = QCoreApplication::applicationPid();
    if (std::any_of(notes.begin(), notes.end(),
            [&](const Note& each) { return sameMedia(each, kind, name) && each.processId == process; })) {
        return;
    }
    std::erase_if(notes, [&](const Note& each) { return sameMedia(each, kind, name); });
    notes.push_back({ kind, name, process });
    if (!writeNotes(path_, notes)) {
        logFailure(QStringLiteral("NOTING %1 IN THE PENDING MEDIA JOURNAL").arg(name), path_);
    }
}

void PendingMediaJournal::settle(PendingMediaKind kind, const QString& name) const
{
    const std::lock_guard guard(journalLock());
    // Most saves find no journal at all.
    if (!QFile::exists(path_)) {
        return;
    }
    std::optional<std::vector<Note>> notes = readNotes(path_);
    if (!notes || std::erase_if(*notes, [&](const Note& each) { return sameMedia(each, kind, name); }) == 0) {
        return;
    }
    if (!writeNotes(path_, *notes)) {
        logFailure(QStringLiteral("SETTLING %1 IN THE PENDING MEDIA JOURNAL").arg(name), path_);
    }
}

std::vector<PendingMediaJournal::Note> PendingMediaJournal::abandoned() const
{
    const std::lock_guard guard(journalLock());
    std::vector<Note> notes = readNotes(path_).value_or(std::vector<Note> {});
    const qint64 process = QCoreApplication::applicationPid();
    std::erase_if(notes, [process](const Note& each) { return each.processId == process; });
    return notes;
}

} // namespace common
