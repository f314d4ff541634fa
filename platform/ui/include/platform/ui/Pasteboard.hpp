#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::ui {

class MemoryPasteboard;

// A read of a pasteboard under way; dropping it abandons the read, whose answer is then never given.
class PasteboardRead {
public:
    PasteboardRead() = default;
    virtual ~PasteboardRead() = default;
    PasteboardRead(const PasteboardRead&) = delete;
    PasteboardRead& operator=(const PasteboardRead&) = delete;
};

// The general pasteboard: one item of data under MIME types, or a picture. `systemPasteboard()` is the desktop's
// clipboard; `MemoryPasteboard` stands in for it in tests.
class Pasteboard {
public:
    // The types of a picture, in the order a reader prefers them: a picture another program put there as such,
    // then PNG, then JPEG bytes.
    static constexpr const char* imageType = "application/x-qt-image";
    static constexpr const char* pngType = "image/png";
    static constexpr const char* jpegType = "image/jpeg";

    virtual ~Pasteboard() = default;

    // False when the pasteboard cannot be opened (no application to hold a clipboard).
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // The types it holds. The desktop's clipboard answers from what it offered at its last change, never asking
    // the program that owns it (which may be hung): right after another program's copy, until that program has
    // answered, it holds nothing.
    [[nodiscard]] virtual QStringList types() const = 0;
    [[nodiscard]] bool contains(const QString& type) const { return types().contains(type); }
    // The bytes under a type; none when the pasteboard has nothing of that type. The desktop's clipboard gives only
    // what this program put there: another program's data is had through read().
    [[nodiscard]] virtual std::optional<QByteArray> data(const QString& type) const = 0;
    // The picture under imageType; a null image when it holds none or does not decode. Like data(), only this
    // program's own from the desktop's clipboard.
    [[nodiscard]] virtual QImage image() const = 0;

    // Gets what a read found: a pasteboard of its own holding it, empty when there was nothing to read.
    using ReadCompletion = std::function<void(MemoryPasteboard contents)>;
    // Reads the item under the first of `types` the pasteboard holds (a picture under imageType) and gives it to
    // `done`. Never waits: what this program holds is given before the call returns (which then returns none), and
    // the desktop's clipboard owned by another program is given once that program has sent it, on the event loop,
    // empty when it refused; one that never answers leaves the read open until it is dropped.
    [[nodiscard]] virtual std::unique_ptr<PasteboardRead> read(
        const QStringList& types, const ReadCompletion& done) const;
    // The item under the first of `types` held, from data() and image().
    [[nodiscard]] MemoryPasteboard itemOf(const QStringList& types) const;
    // Replaces what the pasteboard holds by one item of that type.
    virtual void setData(const QString& type, const QByteArray& data) = 0;
    // Replaces what the pasteboard holds by a picture.
    virtual void setImage(const QImage& image) = 0;
    // Empties the pasteboard.
    virtual void clear() = 0;
};

// The desktop's clipboard (QClipboard); not available without a GUI application.
[[nodiscard]] Pasteboard& systemPasteboard();

// A pasteboard in memory that can also play one that cannot be opened.
class MemoryPasteboard final : public Pasteboard {
public:
    bool available = true;

    bool isAvailable() const override { return available; }
    QStringList types() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    QImage image() const override { return image_; }
    void setData(const QString& type, const QByteArray& data) override;
    void setImage(const QImage& image) override;
    // Adds bytes beside what is there, as a program that offers several forms does.
    void addData(const QString& type, const QByteArray& data);
    void clear() override;

private:
    std::map<QString, QByteArray> data_;
    QImage image_;
    bool hasImage_ = false;
};

} // namespace platform::ui
