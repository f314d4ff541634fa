#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace platform::gpu {

enum class ShaderStage { vertex, fragment, kernel };

// One GLSL shader function, named as the program calls it.
struct ShaderFunction {
    std::string name;
    ShaderStage stage = ShaderStage::vertex;
    QByteArray source;
};

// The shader functions of a program by name. A folder holds one file per function, named after it, with the
// stage as the extension (.vert, .frag, .comp); `#include "File.glsl"` lines pull in shared code from the same
// folder.
class ShaderLibrary {
public:
    explicit ShaderLibrary(std::vector<ShaderFunction> functions);
    // Throws GpuException(invalidArgument) when the folder cannot be read or an include is missing or recursive.
    static ShaderLibrary fromDirectory(const QString& folder);

    [[nodiscard]] std::optional<ShaderFunction> function(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> functionNames() const;
    // A copy without the named function, for checking how a program copes with a missing one.
    [[nodiscard]] ShaderLibrary removingFunction(const std::string& name) const;

private:
    std::vector<ShaderFunction> functions_;
};

} // namespace platform::gpu
