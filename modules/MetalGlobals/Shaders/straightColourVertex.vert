#version 430 core
// One triangle over the whole target, with the texture coordinates that put the source's top row at the top.
#include "TargetOrientation.glsl"

out vec2 texCoord;

void main()
{
    vec2 position = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    texCoord = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5);
    gl_Position = toTarget(vec4(position, 0.0, 1.0));
}
