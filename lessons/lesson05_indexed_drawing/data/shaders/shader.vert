#version 330 core

uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;

layout (location = 0) in vec3 inPosition;

// The heights of the grid run from 1 to 12.
smooth out float fHeight;

void main()
{
	gl_Position = projectionMatrix * modelViewMatrix * vec4(inPosition, 1.0);
	fHeight = (inPosition.y - 1.0) / 11.0;
}
