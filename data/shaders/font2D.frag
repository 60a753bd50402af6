#version 330

in vec2 texCoord;
out vec4 outputColor;

// The glyph's coverage is in the red channel; it becomes the alpha of the
// text colour, which the blending then lays over the scene.
uniform sampler2D gSampler;
uniform vec4 vColor;

void main()
{
	float fCoverage = texture(gSampler, texCoord).r;
	outputColor = vColor*vec4(1.0, 1.0, 1.0, fCoverage);
}
