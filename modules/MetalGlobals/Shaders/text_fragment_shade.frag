#version 430 core
// The glyph atlas is a signed distance field in its first channel: 0.5 on the outline, more inside. Coverage
// ramps across about one pixel around the outline, so glyphs stay sharp at any scale. The pipeline blends with
// source alpha, so the colour is straight (not premultiplied).
layout(binding = 0) uniform sampler2D glyphAtlas;

layout(std140, binding = 8) uniform FragmentMTUniforms
{
    mat4 transform;
    vec4 foregroundColor;
    float opacity;
}
uniforms;

in vec2 atlasCoord;
out vec4 fragmentColour;

void main()
{
    float signedDistance = texture(glyphAtlas, atlasCoord).r;
    float edgeWidth = max(fwidth(signedDistance) * 0.75, 1e-4);
    float coverage = smoothstep(0.5 - edgeWidth, 0.5 + edgeWidth, signedDistance);
    fragmentColour = vec4(uniforms.foregroundColor.rgb, uniforms.foregroundColor.a * coverage * uniforms.opacity);
}
