#pragma once

#include <QPointF>
#include <QString>

#include <concepts>
#include <memory>
#include <optional>

namespace model {

// A document that an editor opens (a project or a drawing sequence), for code that accepts either kind.
class ElementDocument {
public:
    virtual ~ElementDocument() = default;

    [[nodiscard]] virtual std::optional<QString> tags() const = 0;
    [[nodiscard]] virtual std::optional<QString> title() const = 0;
    [[nodiscard]] virtual QPointF viewCenter() const = 0;
    [[nodiscard]] virtual double viewScale() const = 0;
    // A new document of the same kind with the view centre and scale replaced; this one is unchanged.
    [[nodiscard]] virtual std::shared_ptr<ElementDocument> setViewCenterScale(
        const QPointF& center, double scale) const = 0;
};

// What a document value offers to be held as an ElementDocument.
template <typename Document>
concept ElementDocumentFields = requires(const Document& document, const QPointF& center, double scale)
{
    {
        document.tags
        } -> std::convertible_to<std::optional<QString>>;
    {
        document.title
        } -> std::convertible_to<std::optional<QString>>;
    {
        document.viewCenter
        } -> std::convertible_to<QPointF>;
    {
        document.viewScale
        } -> std::convertible_to<double>;
    {
        document.setViewCenterScale(center, scale)
        } -> std::same_as<Document>;
};

// A document value held through the ElementDocument interface. The value is a copy, so it shares the store
// identifier with the document it was made from.
template <ElementDocumentFields Document> class ElementDocumentValue final : public ElementDocument {
public:
    explicit ElementDocumentValue(Document document)
        : document_(std::move(document))
    {
    }

    [[nodiscard]] const Document& document() const { return document_; }

    [[nodiscard]] std::optional<QString> tags() const override { return document_.tags; }
    [[nodiscard]] std::optional<QString> title() const override { return document_.title; }
    [[nodiscard]] QPointF viewCenter() const override { return document_.viewCenter; }
    [[nodiscard]] double viewScale() const override { return document_.viewScale; }
    [[nodiscard]] std::shared_ptr<ElementDocument> setViewCenterScale(
        const QPointF& center, double scale) const override
    {
        return std::make_shared<ElementDocumentValue>(document_.setViewCenterScale(center, scale));
    }

private:
    Document document_;
};

template <ElementDocumentFields Document> std::shared_ptr<ElementDocument> makeElementDocument(Document document)
{
    return std::make_shared<ElementDocumentValue<Document>>(std::move(document));
}

} // namespace model
