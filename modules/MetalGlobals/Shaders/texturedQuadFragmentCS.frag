#version 430 core
#define USE_CHROMA
#define USE_SEGMENTATION
#include "TexturedQuadFragment.glsl"
