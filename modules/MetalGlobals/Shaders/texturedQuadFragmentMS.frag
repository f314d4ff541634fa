#version 430 core
#define USE_MASK
#define USE_SEGMENTATION
#include "TexturedQuadFragment.glsl"
