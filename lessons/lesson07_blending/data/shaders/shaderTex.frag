#version 330

in vec2 texCoord;
out vec4 outputColor;

uniform sampler2D gSampler;
uniform vec4 color;

void main()
{
	outputColor = texture(gSampler, texCoord)*color;
}
