#version 430 core
// For devices that cannot run 256 invocations per group: 8 x 8 invocations, each covering 2 x 2 pixels of the
// 16 x 16 cell that the caller dispatches per group, so the dispatch is the same as for combineMasksKernel.
layout(local_size_x = 8, local_size_y = 8) in;
#include "CombineMasks.glsl"

void main()
{
    ivec2 origin = ivec2(gl_WorkGroupID.xy) * 16 + ivec2(gl_LocalInvocationID.xy) * 2;
    combineAt(origin);
    combineAt(origin + ivec2(1, 0));
    combineAt(origin + ivec2(0, 1));
    combineAt(origin + ivec2(1, 1));
}
