#version 330

// Text quads: corners in pixels relative to the pen, placed by the
// model-view matrix and mapped to clip space by the orthographic projection.
uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;

layout (location = 0) in vec2 inPosition;
layout (location = 1) in vec2 inCoord;

out vec2 texCoord;

void main()
{
	gl_Position = projectionMatrix*modelViewMatrix*vec4(inPosition, 0.0, 1.0);
	texCoord = inCoord;
}
