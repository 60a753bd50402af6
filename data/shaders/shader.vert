#version 330

uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;
uniform mat4 normalMatrix; // transpose(inverse(model)), without the view

layout (location = 0) in vec3 inPosition;
layout (location = 1) in vec2 inCoord;
layout (location = 2) in vec3 inNormal;

out vec2 texCoord;
smooth out vec3 vNormal; // world space, so the light does not move with the camera

void main()
{
	gl_Position = projectionMatrix * modelViewMatrix * vec4(inPosition, 1.0);
	texCoord = inCoord;
	vNormal = (normalMatrix * vec4(inNormal, 0.0)).xyz;
}
