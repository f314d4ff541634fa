// Render passes into textures keep row 0 at the top, so they flip clip-space y (-1); window framebuffers,
// which GL keeps bottom-up, do not (1). The render encoder sets this for every program.
layout(location = 15) uniform float targetYScale;

// The target's size in pixels where edges are smoothed analytically (single-sample targets), zero where
// multisampling smooths them. The render encoder sets it for programs that read it.
layout(location = 14) uniform vec2 analyticEdgeTargetSize;

vec4 toTarget(vec4 clipPosition)
{
    return vec4(clipPosition.x, clipPosition.y * targetYScale, clipPosition.z, clipPosition.w);
}
