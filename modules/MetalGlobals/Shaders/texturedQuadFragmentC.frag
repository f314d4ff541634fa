#version 430 core
#define USE_CHROMA
#include "TexturedQuadFragment.glsl"
