#pragma once

#include <Model/ComposedElement.hpp>

#include <QString>
#include <QUrl>
#include <QUuid>

#include <utility>
#include <vector>

namespace codable {
class ElementKindDispatch;
}

namespace composed_element_tools_view {

// An identifier as the pasteboard folder names its entries.
[[nodiscard]] QString uuidText(const QUuid& id);

// The layer and every layer nested in it that has a mask file: (layer id, mask file).
[[nodiscard]] std::vector<std::pair<QUuid, QUrl>> maskedLayers(const model::ComposedElement& layer);

// The layer with a fresh mask loadable over a snapshot of each masked layer's file, at any depth, so that sizes
// are read from the files now in place; nested compositions get new workers.
[[nodiscard]] model::ComposedElement reloadingMasks(
    const model::ComposedElement& layer, const codable::ElementKindDispatch& dispatch);

// Files a paste made, removed again unless the paste completes.
class CreatedFiles {
public:
    CreatedFiles() = default;
    CreatedFiles(const CreatedFiles&) = delete;
    CreatedFiles& operator=(const CreatedFiles&) = delete;
    ~CreatedFiles();

    void add(const QString& path) { paths_.push_back(path); }
    // A folder the paste made; removed after the files when it is empty then.
    void addFolder(const QString& path) { folders_.push_back(path); }
    void commit()
    {
        paths_.clear();
        folders_.clear();
    }

private:
    std::vector<QString> paths_;
    std::vector<QString> folders_;
};

// Hard-links a file (sharing its storage) or copies it, replacing what is at the target; throws
// std::filesystem::filesystem_error.
void hardLink(const QString& source, const QString& target);
void copyReplacing(const QString& source, const QString& target);
// Makes the folder and its parents; throws std::filesystem::filesystem_error.
void makeFolder(const QString& path);

} // namespace composed_element_tools_view
