// The sky set: one sky function of the viewing direction, sampled through
// each cube face exactly where the skybox shows that face's texels, so the
// faces meet without seams and the horizon lies at one height all round.
#include "Generators.h"
#include "Noise.h"

#include <cmath>

namespace texgen
{

using glm::vec3;

// Strip vertices 1 to 4 of each face of the skybox cube (half size 1 here),
// carrying texture coordinates (0, 1), (0, 0), (1, 1), (1, 0).
static const float fFaceStrips[SKY_FACE_COUNT][4][3] = {
	{{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1}},         // front, z = +1
	{{-1, 1, -1}, {-1, -1, -1}, {1, 1, -1}, {1, -1, -1}},     // back, z = -1
	{{-1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {-1, -1, -1}},     // left, x = -1
	{{1, 1, -1}, {1, -1, -1}, {1, 1, 1}, {1, -1, 1}},         // right, x = +1
	{{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},         // top, y = +1
	{{1, -1, -1}, {-1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}};    // bottom, y = -1

glm::vec3 SkyFaceDirection(int iFace, float s, float t)
{
	const float(*v)[3] = fFaceStrips[iFace];
	// Vertex 2 sits at (0, 0), vertex 4 at (1, 0) and vertex 1 at (0, 1);
	// each face is a square, so the coordinates are linear across it.
	vec3 vOrigin(v[1][0], v[1][1], v[1][2]);
	vec3 vAlongS = vec3(v[3][0], v[3][1], v[3][2]) - vOrigin;
	vec3 vAlongT = vec3(v[0][0], v[0][1], v[0][2]) - vOrigin;
	return glm::normalize(vOrigin + s * vAlongS + t * vAlongT);
}

static float Smooth(float fEdge0, float fEdge1, float x)
{
	return glm::smoothstep(fEdge0, fEdge1, x);
}

// Ahead and to the right of a viewer who looks along -Z, low in the sky.
static const vec3 vSunDirection = glm::normalize(vec3(0.45f, 0.32f, -1.0f));

glm::vec3 SkyColour(const glm::vec3& vDirection)
{
	vec3 d = glm::normalize(vDirection);
	float fElevation = std::asin(glm::clamp(d.y, -1.0f, 1.0f));
	float fSun = glm::dot(d, vSunDirection);
	const vec3 vHaze(0.74f, 0.80f, 0.84f);

	// Sky: pale at the horizon, deep blue overhead, warm round the sun.
	float fUp = glm::clamp(d.y, 0.0f, 1.0f);
	vec3 c = glm::mix(vec3(0.78f, 0.86f, 0.93f), vec3(0.20f, 0.42f, 0.80f), std::pow(fUp, 0.6f));
	float fToSun = glm::max(fSun, 0.0f);
	c += vec3(1.0f, 0.78f, 0.50f) * (0.25f * std::pow(fToSun, 6.0f) + 0.30f * std::pow(fToSun, 300.0f));
	const float fSunDisc = std::cos(0.040f);
	c = glm::mix(c, vec3(1.0f), Smooth(fSunDisc - 0.0004f, fSunDisc + 0.0002f, fSun));

	// Clouds on a flat layer overhead, thinning toward the horizon; the
	// sky right round the sun is left clear.
	if (d.y > 0.0f)
	{
		float fScale = 1.6f / (d.y + 0.15f);
		float x = d.x * fScale, z = d.z * fScale;
		float n = Fbm2(x + 3.1f, z - 7.4f, 0, 0, 6, 201U);
		float fCover = Smooth(0.02f, 0.42f, n) * Smooth(0.0f, 0.22f, d.y) * (1.0f - Smooth(0.90f, 0.985f, fSun));
		float fLit = Smooth(-0.1f, 0.7f, Fbm2(x + 11.0f, z + 5.0f, 0, 0, 4, 202U) + 0.6f * n);
		vec3 vCloud = glm::mix(vec3(0.70f, 0.74f, 0.80f), vec3(0.99f, 0.98f, 0.96f), fLit);
		vCloud += vec3(0.25f, 0.18f, 0.08f) * std::pow(fToSun, 16.0f);
		c = glm::mix(c, vCloud, 0.92f * fCover);
	}

	// Distant land: two ranges of hills whose outline depends only on the
	// compass direction, read from noise on a circle so it closes up.
	float fFlat = std::sqrt(d.x * d.x + d.z * d.z);
	if (fElevation >= 0.0f && fElevation < 0.2f)
	{
		float ca = d.x / fFlat, sa = d.z / fFlat;
		float fFar = 0.035f + 0.16f * glm::clamp(0.5f + 0.7f * Fbm2(ca * 2.0f + 10.0f, sa * 2.0f + 10.0f, 0, 0, 6, 211U), 0.0f, 1.0f);
		float fNear = 0.010f + 0.075f * glm::clamp(0.45f + 0.8f * Fbm2(ca * 3.0f + 30.0f, sa * 3.0f + 30.0f, 0, 0, 6, 212U), 0.0f, 1.0f);
		float fTexture = Fbm2(ca * 60.0f, fElevation * 300.0f + sa * 60.0f, 0, 0, 4, 213U);
		if (fElevation < fNear)
		{
			vec3 vHill = glm::mix(vec3(0.20f, 0.32f, 0.15f), vec3(0.32f, 0.43f, 0.21f), glm::clamp(0.5f + 0.7f * fTexture, 0.0f, 1.0f));
			// The tops of the slopes catch more light than their feet.
			vHill *= 0.85f + 0.3f * fElevation / fNear;
			c = glm::mix(vHill, vHaze, 0.30f);
		}
		else if (fElevation < fFar)
		{
			vec3 vHill = glm::mix(vec3(0.33f, 0.42f, 0.50f), vec3(0.44f, 0.52f, 0.58f), glm::clamp(0.5f + 0.5f * fTexture, 0.0f, 1.0f));
			c = glm::mix(vHill, vHaze, 0.15f + 0.2f * (fElevation / fFar));
		}
	}

	// Ground below the horizon: a patchwork of fields parted by hedges,
	// fading into haze with distance.
	if (d.y < 0.0f)
	{
		float fDown = -d.y;
		float fScale = 1.0f / glm::max(fDown, 0.015f);
		float x = d.x * fScale, z = d.z * fScale;
		float fWarp = 0.25f * Noise2(x * 1.5f, z * 1.5f, 0, 0, 225U);
		SCellSample field = Cells2(x * 0.9f + fWarp, z * 0.9f - fWarp, 0, 0, 221U, 0.8f);
		static const vec3 vCrops[6] = {vec3(0.30f, 0.45f, 0.17f), vec3(0.38f, 0.50f, 0.20f), vec3(0.58f, 0.54f, 0.30f),
		                               vec3(0.44f, 0.36f, 0.24f), vec3(0.26f, 0.40f, 0.15f), vec3(0.34f, 0.48f, 0.19f)};
		vec3 vGround = vCrops[field.uiCell % 6];
		// Close by, each field shows its own grain; far off it averages out.
		float fNear = Smooth(0.08f, 0.4f, fDown);
		float fRows = Noise2(x * 14.0f, z * 14.0f, 0, 0, 222U + field.uiCell % 3);
		vGround *= 0.95f + 0.1f * Fbm2(x * 1.2f, z * 1.2f, 0, 0, 3, 224U) + fNear * 0.12f * fRows;
		float fHedge = 1.0f - Smooth(0.0f, 0.06f + 0.1f * (1.0f - fNear), field.fSecond - field.fNearest);
		vGround = glm::mix(vGround, vec3(0.12f, 0.22f, 0.08f), fHedge * (0.3f + 0.6f * fNear));
		// Right at the horizon the fields are too far off to show at all.
		float fHaze = glm::max(std::exp(-fDown * 11.0f), 1.0f - Smooth(0.015f, 0.07f, fDown));
		c = glm::mix(vGround, vec3(0.47f, 0.56f, 0.49f), fHaze);
	}
	return c;
}

CImage MakeSkyFace(int iFace)
{
	return RenderImage(512, 2, [iFace](float s, float t) { return SkyColour(SkyFaceDirection(iFace, s, t)); });
}

} // namespace texgen
