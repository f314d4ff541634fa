#version 430 core
// Applies a mask to a picture: texture 0 is the picture, texture 1 the mask, texture 2 the result (callers bind
// the picture at 0 and 2, so it is masked in place). A mask value is how much of the picture it cuts away (0
// keeps, 1 hides). The picture is premultiplied, so every channel, alpha included, is scaled by what is kept. Channel order does not matter, which lets BGRA pictures bind here.
layout(local_size_x = 16, local_size_y = 16) in;

layout(binding = 0, rgba8) uniform readonly image2D image;
layout(binding = 1, r8) uniform readonly image2D mask;
layout(binding = 2, rgba8) uniform writeonly image2D result;

void main()
{
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(pixel, imageSize(result)))) {
        return;
    }
    imageStore(result, pixel, imageLoad(image, pixel) * (1.0 - imageLoad(mask, pixel).r));
}
