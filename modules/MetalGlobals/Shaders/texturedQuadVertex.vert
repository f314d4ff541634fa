#version 430 core
// Textured quads: vertex buffer 0 the quad's positions, 1 its texture coordinates, 2 TextureVertexUniforms.
//
// On single-sample targets the edges are smoothed analytically: every corner moves one pixel outward (along the
// quad's own sides, texture coordinates following), and each corner carries its distances in pixels to the four
// sides, which interpolate exactly across the quad; the fragment stage turns them into coverage. Finding the
// sides needs the whole quad, so the two vertex buffers are read as storage buffers as well. The corners of a
// quad buffer come in a fixed order, drawn as six vertices from 0: right-bottom, left-bottom, right-top,
// right-top, left-bottom, left-top (in the image's orientation: top is where texture row 0 is).
#include "TargetOrientation.glsl"

layout(location = 0) in vec4 position;
layout(location = 1) in vec2 quadTexCoord;

layout(std140, binding = 2) uniform TextureVertexUniforms
{
    mat4 render_matrix;
}
uniforms;

layout(std430, binding = 0) readonly buffer QuadPositions
{
    vec4 quadPositions[6];
};

layout(std430, binding = 1) readonly buffer QuadTexCoords
{
    vec2 quadTexCoords[6];
};

out vec2 texCoord;
// Distances in pixels to the left, right, top and bottom sides; negative outside the quad.
noperspective out vec4 edgeDistance;

// Beyond any side: full coverage where multisampling smooths the edges.
const float farFromEdges = 1.0e6;

void main()
{
    if (analyticEdgeTargetSize.x <= 0.0 || analyticEdgeTargetSize.y <= 0.0) {
        texCoord = quadTexCoord;
        edgeDistance = vec4(farFromEdges);
        gl_Position = toTarget(uniforms.render_matrix * position);
        return;
    }
    // The corner's place on the quad: s from left (0) to right (1), t from top (0) to bottom (1).
    const float sOfCorner[6] = float[6](1.0, 0.0, 1.0, 1.0, 0.0, 0.0);
    const float tOfCorner[6] = float[6](1.0, 1.0, 0.0, 0.0, 1.0, 0.0);
    int corner = gl_VertexID % 6;
    vec4 topLeft = quadPositions[5];
    vec4 alongS = quadPositions[2] - topLeft;
    vec4 alongT = quadPositions[1] - topLeft;
    vec2 texTopLeft = quadTexCoords[5];
    vec2 texAlongS = quadTexCoords[2] - texTopLeft;
    vec2 texAlongT = quadTexCoords[1] - texTopLeft;

    // The sides in pixels, and the distances between opposite sides.
    vec2 halfSize = 0.5 * analyticEdgeTargetSize;
    vec2 sidePixels = (uniforms.render_matrix * vec4(alongS.xyz, 0.0)).xy * halfSize;
    vec2 otherSidePixels = (uniforms.render_matrix * vec4(alongT.xyz, 0.0)).xy * halfSize;
    float area = abs(sidePixels.x * otherSidePixels.y - sidePixels.y * otherSidePixels.x);
    float widthAcrossS = area / max(length(otherSidePixels), 1.0e-6);
    float heightAcrossT = area / max(length(sidePixels), 1.0e-6);

    float s = sOfCorner[corner];
    float t = tOfCorner[corner];
    if (area > 1.0e-6) {
        s += (s > 0.5 ? 1.0 : -1.0) / widthAcrossS;
        t += (t > 0.5 ? 1.0 : -1.0) / heightAcrossT;
    }
    texCoord = texTopLeft + s * texAlongS + t * texAlongT;
    edgeDistance = vec4(s * widthAcrossS, (1.0 - s) * widthAcrossS, t * heightAcrossT, (1.0 - t) * heightAcrossT);
    vec4 grown = topLeft + s * alongS + t * alongT;
    gl_Position = toTarget(uniforms.render_matrix * vec4(grown.xy, position.zw));
}
