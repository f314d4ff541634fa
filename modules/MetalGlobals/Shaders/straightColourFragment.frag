#version 430 core
// Premultiplied colour made straight, pixel for pixel: the window system blends a see-through view's pixels as
// straight colour.
layout(binding = 0) uniform sampler2D sourceTexture;

in vec2 texCoord;
out vec4 fragmentColour;

void main()
{
    ivec2 size = textureSize(sourceTexture, 0);
    vec4 colour = texelFetch(sourceTexture, clamp(ivec2(texCoord * vec2(size)), ivec2(0), size - 1), 0);
    fragmentColour = colour.a > 0.0 ? vec4(min(colour.rgb / colour.a, vec3(1.0)), colour.a) : vec4(0.0);
}
