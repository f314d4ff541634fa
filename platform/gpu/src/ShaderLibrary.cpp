#include "platform/gpu/ShaderLibrary.hpp"

#include "platform/gpu/GpuError.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace platform::gpu {
namespace {

constexpr int maxIncludeDepth = 8;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw GpuException(GpuError::invalidArgument, "cannot read shader file " + path.toStdString());
    }
    return file.readAll();
}

QByteArray resolveIncludes(const QDir& folder, const QByteArray& source, int depth)
{
    if (depth > maxIncludeDepth) {
        throw GpuException(GpuError::invalidArgument, "shader includes nest too deeply");
    }
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#include\s+"([A-Za-z0-9_]+\.glsl)\"\s*$)"));
    QByteArray result;
    for (const QByteArray& line : source.split('\n')) {
        const auto match = includeLine.match(QString::fromUtf8(line));
        if (match.hasMatch()) {
            result += resolveIncludes(folder, readFile(folder.filePath(match.captured(1))), depth + 1);
        } else {
            result += line;
            result += '\n';
        }
    }
    return result;
}

std::optional<ShaderStage> stageForSuffix(const QString& suffix)
{
    if (suffix == QLatin1String("vert")) {
        return ShaderStage::vertex;
    }
    if (suffix == QLatin1String("frag")) {
        return ShaderStage::fragment;
    }
    if (suffix == QLatin1String("comp")) {
        return ShaderStage::kernel;
    }
    return std::nullopt;
}

} // namespace

ShaderLibrary::ShaderLibrary(std::vector<ShaderFunction> functions)
    : functions_(std::move(functions))
{
}

ShaderLibrary ShaderLibrary::fromDirectory(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        throw GpuException(GpuError::invalidArgument, "no shader folder " + folder.toStdString());
    }
    std::vector<ShaderFunction> functions;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const auto stage = stageForSuffix(info.suffix());
        if (!stage) {
            continue;
        }
        functions.push_back(
            { info.completeBaseName().toStdString(), *stage, resolveIncludes(dir, readFile(info.filePath()), 0) });
    }
    return ShaderLibrary(std::move(functions));
}

std::optional<ShaderFunction> ShaderLibrary::function(const std::string& name) const
{
    const auto found = std::find_if(
        functions_.begin(), functions_.end(), [&](const ShaderFunction& function) { return function.name == name; });
    if (found == functions_.end()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<std::string> ShaderLibrary::functionNames() const
{
    std::vector<std::string> names;
    for (const auto& function : functions_) {
        names.push_back(function.name);
    }
    return names;
}

ShaderLibrary ShaderLibrary::removingFunction(const std::string& name) const
{
    std::vector<ShaderFunction> remaining = functions_;
    std::erase_if(remaining, [&](const ShaderFunction& function) { return function.name == name; });
    return ShaderLibrary(std::move(remaining));
}

} // namespace platform::gpu
