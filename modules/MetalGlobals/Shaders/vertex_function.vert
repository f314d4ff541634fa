#version 430 core
// Plain coloured triangles: vertex buffer 0 holds Vertex records, vertex buffer 1 one Uniforms record.
#include "TargetOrientation.glsl"

layout(location = 0) in vec2 position;
layout(location = 1) in uint rgba; // straight colour, red in the lowest byte

layout(std140, binding = 1) uniform Uniforms
{
    mat4 render_matrix;
    float opacity;
}
uniforms;

out vec4 premultipliedColour;

void main()
{
    vec4 colour = unpackUnorm4x8(rgba);
    premultipliedColour = vec4(colour.rgb * colour.a, colour.a) * uniforms.opacity;
    gl_Position = toTarget(uniforms.render_matrix * vec4(position, 0.0, 1.0));
}
