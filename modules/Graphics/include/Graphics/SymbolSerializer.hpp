#pragma once

#include <Graphics/DrawingElementSerializer.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/Symbol.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace platform::archive {
class KeyedDecoder;
class KeyedEncoder;
} // namespace platform::archive

namespace graphics {

// The archived form of a symbol: "elements", the archive objects of its elements (shapes and nested symbols).
class SymbolSerializer : public DrawingElementSerializer {
public:
    static constexpr std::string_view className = "com_plumo_SymbolSerializer";
    static constexpr std::string_view legacyClassName = "plumo3.SymbolSerializer";

    explicit SymbolSerializer(model::Symbol symbol);

    const model::Symbol& symbol() const { return symbol_; }
    DrawingElementPointer drawingElement() const override;

    std::string_view archiveClassName() const override { return className; }
    void encode(platform::archive::KeyedEncoder& encoder) const override;
    // nullptr when "elements" cannot be read as a list of element archive objects.
    static std::shared_ptr<const SymbolSerializer> decode(platform::archive::KeyedDecoder& decoder);

private:
    model::Symbol symbol_;
    // Made with the wrapper so that they live as long as the archive being written.
    std::vector<std::shared_ptr<const DrawingElementSerializer>> elementSerializers_;
};

} // namespace graphics
