#version 430 core
// Textured quads: vertex buffer 0 the quad's positions, 1 its texture coordinates, 2 TextureVertexUniforms.
#include "TargetOrientation.glsl"

layout(location = 0) in vec4 position;
layout(location = 1) in vec2 quadTexCoord;

layout(std140, binding = 2) uniform TextureVertexUniforms
{
    mat4 render_matrix;
}
uniforms;

out vec2 texCoord;

void main()
{
    texCoord = quadTexCoord;
    gl_Position = toTarget(uniforms.render_matrix * position);
}
