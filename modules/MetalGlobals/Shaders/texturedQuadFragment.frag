#version 430 core
#include "TexturedQuadFragment.glsl"
