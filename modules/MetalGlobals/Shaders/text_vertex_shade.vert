#version 430 core
// Glyph quads: MTVertex records (position, atlas coordinates) and MTUniforms at vertex buffer 1.
#include "TargetOrientation.glsl"

layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoords;

layout(std140, binding = 1) uniform VertexMTUniforms
{
    mat4 transform;
    vec4 foregroundColor;
    float opacity;
}
uniforms;

out vec2 atlasCoord;

void main()
{
    atlasCoord = texCoords;
    gl_Position = toTarget(uniforms.transform * position);
}
