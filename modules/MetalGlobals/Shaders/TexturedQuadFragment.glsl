// The body of every textured-quad fragment function. The variant files define USE_CHROMA, USE_MASK and
// USE_SEGMENTATION before including it. Source textures hold premultiplied colour; so does the result.
layout(binding = 0) uniform sampler2D sourceTexture;
#ifdef USE_MASK
layout(binding = 1) uniform sampler2D maskTexture;
#endif
#ifdef USE_SEGMENTATION
layout(binding = 2) uniform sampler2D segmentationTexture;
#endif

#ifdef USE_CHROMA
layout(std140, binding = 8) uniform TextureFragmentUniformsC
{
    float opacity;
    float maskCr;
    float maskCb;
    float threshold;
    float smoothing;
}
uniforms;
#else
layout(std140, binding = 8) uniform TextureFragmentUniforms
{
    float opacity;
}
uniforms;
#endif

in vec2 texCoord;
noperspective in vec4 edgeDistance;
out vec4 fragmentColour;

// The share of the pixel inside the quad: for each pair of opposite sides, the part of a one-pixel box around the
// pixel's centre between them (exact for sides along the pixel grid, close for rotated ones).
float edgeCoverage()
{
    vec4 inside = clamp(edgeDistance + 0.5, 0.0, 1.0);
    return clamp(inside.x + inside.y - 1.0, 0.0, 1.0) * clamp(inside.z + inside.w - 1.0, 0.0, 1.0);
}

#ifdef USE_CHROMA
// Chroma key: the pixel's red- and blue-difference chroma (Cr, Cb, with the same coefficients and no offset as
// the key's maskCr and maskCb) is compared with the key's by Euclidean distance in the CbCr plane. At or below
// `threshold` the pixel is keyed out (0), from threshold + smoothing on it stays (1), and in between it ramps
// smoothly (smoothstep). Zero smoothing is a hard edge.
float keyCoverage(vec3 straightColour)
{
    float cr = 0.5 * straightColour.r - 0.418687589 * straightColour.g - 0.081312411 * straightColour.b;
    float cb = -0.168735892 * straightColour.r - 0.331264108 * straightColour.g + 0.5 * straightColour.b;
    float keyDistance = distance(vec2(cr, cb), vec2(uniforms.maskCr, uniforms.maskCb));
    if (uniforms.smoothing <= 0.0) {
        return keyDistance <= uniforms.threshold ? 0.0 : 1.0;
    }
    return smoothstep(uniforms.threshold, uniforms.threshold + uniforms.smoothing, keyDistance);
}
#endif

void main()
{
    vec4 colour = texture(sourceTexture, texCoord);
#ifdef USE_CHROMA
    vec3 straightColour = colour.a > 0.0 ? colour.rgb / colour.a : vec3(0.0);
    colour *= keyCoverage(straightColour);
#endif
#ifdef USE_MASK
    // The mask's first channel is how much of the layer is cut away there (0 keeps it, 1 hides it).
    colour *= 1.0 - texture(maskTexture, texCoord).r;
#endif
#ifdef USE_SEGMENTATION
    // The person-segmentation matte: 1 where the person is.
    colour *= texture(segmentationTexture, texCoord).r;
#endif
    fragmentColour = colour * (uniforms.opacity * edgeCoverage());
}
