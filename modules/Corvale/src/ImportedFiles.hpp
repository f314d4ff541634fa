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
    // The import succeeded: everything stays.
    void keep() { paths_.clear(); }

private:
    std::vector<QString> paths_;
};

} // namespace corvale
