// Combining masks by colour: texture 0 is the image, 1 the mask so far, 2 the mask to add, 3 the result. A pixel
// of the added mask counts only where the image's straight colour lies within the wand's reach of the seed colour:
// `_sensitivity` times the largest RGB distance, √3, as the wand's fill measures it, so that nothing the fill
// selected is dropped. The result is the larger of the two masks there: result = max(current, added * match).
layout(binding = 0, rgba8) uniform readonly image2D image;
layout(binding = 1, r8) uniform readonly image2D currentMask;
layout(binding = 2, r8) uniform readonly image2D addedMask;
layout(binding = 3, r8) uniform writeonly image2D resultMask;

layout(std140, binding = 0) uniform CombineMasksUniforms
{
    vec4 _seedColor;
    float _sensitivity;
}
uniforms;

void combineAt(ivec2 pixel)
{
    if (any(greaterThanEqual(pixel, imageSize(resultMask)))) {
        return;
    }
    vec4 colour = imageLoad(image, pixel);
    vec3 straightColour = colour.a > 0.0 ? colour.rgb / colour.a : vec3(0.0);
    float match = distance(straightColour, uniforms._seedColor.rgb) <= uniforms._sensitivity * sqrt(3.0) ? 1.0 : 0.0;
    float coverage = max(imageLoad(currentMask, pixel).r, imageLoad(addedMask, pixel).r * match);
    imageStore(resultMask, pixel, vec4(coverage, 0.0, 0.0, 1.0));
}
