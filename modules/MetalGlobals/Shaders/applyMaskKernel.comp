#version 430 core
// Applies a mask to a mask: texture 0 is the current mask, texture 1 the mask applied to it, texture 2 the
// result (callers bind the current mask at 0 and 2, so it is updated in place). The result keeps the current
// coverage where the applied mask covers: result = current * applied.
layout(local_size_x = 16, local_size_y = 16) in;

layout(binding = 0, r8) uniform readonly image2D currentMask;
layout(binding = 1, r8) uniform readonly image2D appliedMask;
layout(binding = 2, r8) uniform writeonly image2D resultMask;

void main()
{
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(pixel, imageSize(resultMask)))) {
        return;
    }
    float coverage = imageLoad(currentMask, pixel).r * imageLoad(appliedMask, pixel).r;
    imageStore(resultMask, pixel, vec4(coverage, 0.0, 0.0, 1.0));
}
