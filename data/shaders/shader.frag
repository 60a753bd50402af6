#version 330

in vec2 texCoord;
smooth in vec3 vNormal;

out vec4 outputColor;

uniform sampler2D gSampler;
uniform vec4 vColor;

struct DirectionalLight
{
	vec3 vColor;
	float fAmbientIntensity;
	vec3 vDirection; // where the light travels, world space, unit length
};

uniform DirectionalLight sunLight;

void main()
{
	// Scaled models give shorter normals, and interpolation shortens them too.
	vec3 vUnitNormal = normalize(vNormal);
	float fDiffuseIntensity = max(0.0, dot(vUnitNormal, -sunLight.vDirection));
	float fBrightness = min(sunLight.fAmbientIntensity + fDiffuseIntensity, 1.0);

	vec4 vTexColor = texture(gSampler, texCoord);
	outputColor = vTexColor * vColor * vec4(sunLight.vColor * fBrightness, 1.0);
}
