#pragma once

#include <QString>

#include <vector>

namespace corvale {

// The files and folders an import writes; removed again unless the import succeeds.
class ImportedFiles {
public:
    ImportedFiles() = default;
    ~ImportedFiles();
    ImportedFiles(const ImportedFiles&) = delete;
    ImportedFiles& operator=(const ImportedFiles&) = delete;

    void add(const QString& path) { paths_.push_back(path); }
    // A folder the import is about to make when it is missing now: removed again if it is left empty (another
    // import may have put its own files there meanwhile).
    void addFolderIfMissing(const QString& folder);
    // The import succeeded: everything stays.
    void keep()
    {
        paths_.clear();
        folders_.clear();
    }

private:
    std::vector<QString> paths_;
    std::vector<QString> folders_;
};

} // namespace corvale
