#version 430 core
#define USE_MASK
#include "TexturedQuadFragment.glsl"
