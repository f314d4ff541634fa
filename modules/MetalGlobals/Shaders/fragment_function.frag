#version 430 core
in vec4 premultipliedColour;
out vec4 fragmentColour;

void main()
{
    fragmentColour = premultipliedColour;
}
