#version 330 core

smooth in float fHeight;
out vec4 outputColor;

// Low ground blue, middle heights green, the peak red.
void main()
{
	vec3 vLow = vec3(0.0, 0.0, 1.0);
	vec3 vMiddle = vec3(0.0, 1.0, 0.0);
	vec3 vHigh = vec3(1.0, 0.0, 0.0);
	float t = clamp(fHeight, 0.0, 1.0);
	vec3 vColor = t < 0.5 ? mix(vLow, vMiddle, t * 2.0) : mix(vMiddle, vHigh, t * 2.0 - 1.0);
	outputColor = vec4(vColor, 1.0);
}
