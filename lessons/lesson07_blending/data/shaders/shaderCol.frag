#version 330

out vec4 outputColor;

// Its alpha is what the blend function weighs.
uniform vec4 color;

void main()
{
	outputColor = color;
}
