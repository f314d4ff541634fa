#version 430 core
// One invocation per pixel in 16 x 16 groups (needs 256 invocations per group).
layout(local_size_x = 16, local_size_y = 16) in;
#include "CombineMasks.glsl"

void main()
{
    combineAt(ivec2(gl_GlobalInvocationID.xy));
}
