#include "ProgramBuilder.hpp"

#include "platform/gpu/GpuError.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {
namespace {

GLenum glStage(ShaderStage stage)
{
    switch (stage) {
    case ShaderStage::fragment:
        return GL_FRAGMENT_SHADER;
    case ShaderStage::kernel:
        return GL_COMPUTE_SHADER;
    case ShaderStage::vertex:
        break;
    }
    return GL_VERTEX_SHADER;
}

std::string shaderLog(QOpenGLFunctions_4_3_Core& gl, GLuint shader)
{
    GLint length = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    gl.glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

std::string programLog(QOpenGLFunctions_4_3_Core& gl, GLuint program)
{
    GLint length = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    gl.glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.c_str();
}

} // namespace

GLuint buildProgram(QOpenGLFunctions_4_3_Core& gl, const std::vector<const ShaderFunction*>& functions)
{
    std::vector<GLuint> shaders;
    const auto deleteShaders = [&] {
        for (GLuint shader : shaders) {
            gl.glDeleteShader(shader);
        }
    };
    for (const ShaderFunction* function : functions) {
        const GLuint shader = gl.glCreateShader(glStage(function->stage));
        shaders.push_back(shader);
        const char* source = function->source.constData();
        const GLint length = static_cast<GLint>(function->source.size());
        gl.glShaderSource(shader, 1, &source, &length);
        gl.glCompileShader(shader);
        GLint compiled = GL_FALSE;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            const std::string log = shaderLog(gl, shader);
            deleteShaders();
            throw GpuException(GpuError::shaderCompileFailed, function->name + ": " + log);
        }
    }
    const GLuint program = gl.glCreateProgram();
    for (GLuint shader : shaders) {
        gl.glAttachShader(program, shader);
    }
    gl.glLinkProgram(program);
    deleteShaders();
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = programLog(gl, program);
        gl.glDeleteProgram(program);
        std::string names;
        for (const ShaderFunction* function : functions) {
            names += (names.empty() ? "" : " + ") + function->name;
        }
        throw GpuException(GpuError::programLinkFailed, names + ": " + log);
    }
    return program;
}

} // namespace platform::gpu
