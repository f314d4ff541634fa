#version 430 core
#define USE_SEGMENTATION
#include "TexturedQuadFragment.glsl"
