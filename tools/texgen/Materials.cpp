// Material textures. Each is a function of the texture coordinates (s, t)
// in [0, 1); the ones that the lessons repeat over the ground or wrap around
// a torus use noise whose lattice period divides the tile, so they tile
// without a seam.
#include "Generators.h"
#include "Noise.h"

#include <cmath>
#include <utility>
#include <vector>

namespace texgen
{

using glm::vec3;

namespace
{

float Fract(float x)
{
	return x - std::floor(x);
}

float Smooth(float fEdge0, float fEdge1, float x)
{
	return glm::smoothstep(fEdge0, fEdge1, x);
}

// Piecewise-linear colour ramp through (position, colour) stops in order.
vec3 Ramp(const std::vector<std::pair<float, vec3>>& vStops, float x)
{
	if (x <= vStops.front().first)
		return vStops.front().second;
	for (size_t i = 1; i < vStops.size(); i++)
		if (x <= vStops[i].first)
		{
			float f = (x - vStops[i - 1].first) / (vStops[i].first - vStops[i - 1].first);
			return glm::mix(vStops[i - 1].second, vStops[i].second, f);
		}
	return vStops.back().second;
}

// Diffuse light on a height field, lit from the upper left; 1 on flat ground.
template <class F>
float Emboss(F fnHeight, float s, float t, float fEps, float fStrength)
{
	float dhds = (fnHeight(s + fEps, t) - fnHeight(s - fEps, t)) / (2.0f * fEps);
	float dhdt = (fnHeight(s, t + fEps) - fnHeight(s, t - fEps)) / (2.0f * fEps);
	vec3 vNormal = glm::normalize(vec3(-dhds * fStrength, -dhdt * fStrength, 1.0f));
	const vec3 vLight = glm::normalize(vec3(-0.6f, 0.6f, 1.0f));
	return glm::max(glm::dot(vNormal, vLight), 0.0f) / vLight.z;
}

// Signed distance along a tile to the nearest copy of a point (wraps at 1).
float WrapDelta(float d)
{
	return d - std::round(d);
}

} // namespace

// Gold sheet: polished raised bands running diagonally, with finely
// brushed sunken strips between them.
CImage MakeGoldDiag()
{
	const int iBands = 8;
	auto fnBand = [&](float s, float t) {
		float p = Fract((s + t) * iBands * 0.5f);
		return Smooth(0.03f, 0.11f, p) - Smooth(0.55f, 0.63f, p);
	};
	auto fnHeight = [&](float s, float t) { return 0.010f * fnBand(s, t); };
	const vec3 vLight = glm::normalize(vec3(-0.6f, 0.6f, 1.0f));
	const vec3 vHalf = glm::normalize(vLight + vec3(0.0f, 0.0f, 1.0f));
	return RenderImage(512, 2, [&](float s, float t) {
		const float fEps = 0.7f / 512.0f;
		float dhds = (fnHeight(s + fEps, t) - fnHeight(s - fEps, t)) / (2.0f * fEps);
		float dhdt = (fnHeight(s, t + fEps) - fnHeight(s, t - fEps)) / (2.0f * fEps);
		vec3 vNormal = glm::normalize(vec3(-1.6f * dhds, -1.6f * dhdt, 1.0f));
		float fDiffuse = glm::max(glm::dot(vNormal, vLight), 0.0f) / vLight.z;
		float fSpecular = std::pow(glm::max(glm::dot(vNormal, vHalf), 0.0f), 60.0f);
		float fRaised = fnBand(s, t);
		// A broad, soft reflection of the surroundings gives the metal its sheen.
		float fSheen = Fbm2(s * 2.0f, t * 2.0f, 2, 2, 3, 12U);
		float fBrushed = Noise2((s - t) * 8.0f, (s + t) * 128.0f, 8, 128, 11U);
		float fHatch = Noise2((s + t) * 8.0f, (s - t) * 160.0f, 8, 160, 13U);
		float fLevel = 0.62f + 0.22f * fSheen + 0.10f * fRaised;
		fLevel += (1.0f - fRaised) * (0.03f * fHatch + 0.04f * fBrushed - 0.10f) + fRaised * 0.03f * fBrushed;
		fLevel = fLevel * fDiffuse + 0.9f * fSpecular * (0.3f + 0.7f * fRaised);
		return Ramp({{0.0f, vec3(0.18f, 0.10f, 0.02f)},
		             {0.30f, vec3(0.48f, 0.30f, 0.06f)},
		             {0.55f, vec3(0.80f, 0.58f, 0.16f)},
		             {0.80f, vec3(0.98f, 0.82f, 0.36f)},
		             {1.10f, vec3(1.00f, 0.97f, 0.80f)}},
		            fLevel);
	});
}

// Wind-shaped snow: soft drifts, blue in their shade, with a few glints.
CImage MakeSnow()
{
	auto fnHeight = [](float s, float t) {
		return 0.03f * Fbm2(s * 4.0f, t * 4.0f, 4, 4, 5, 21U) + 0.004f * Noise2(s * 48.0f, t * 48.0f, 48, 48, 22U);
	};
	CImage image = RenderImage(256, 1, [&](float s, float t) {
		float fShade = Emboss(fnHeight, s, t, 1.0f / 256.0f, 1.0f);
		float fLight = glm::clamp(0.5f + 0.9f * (fShade - 1.0f) + 0.45f, 0.0f, 1.0f);
		return glm::mix(vec3(0.74f, 0.80f, 0.92f), vec3(0.97f, 0.98f, 1.0f), fLight);
	});
	CRandom rng(23U);
	for (int i = 0; i < 160; i++)
	{
		// One draw per statement: as two arguments of one call their order
		// is unspecified (gcc and clang differ). y first, as gcc drew them.
		int y = rng.Below(256);
		int x = rng.Below(256);
		image.At(x, y) = vec3(1.0f);
	}
	return image;
}

namespace
{

// Wood of one board: grain lines that run along the board, bent by noise.
vec3 Wood(float fAlong, float fAcross, uint32_t uiSeed, const vec3& vLight, const vec3& vDark, float fRings)
{
	float fWarp = Fbm2(fAlong * 1.5f, fAcross * 2.0f, 0, 0, 3, uiSeed);
	float r = fAcross * fRings + 2.2f * fWarp + 0.6f * Noise2(fAlong * 0.4f, 0.5f, 0, 0, uiSeed + 7U);
	float fGrain = std::pow(0.5f + 0.5f * std::sin(r * 6.2831853f), 4.0f);
	float fFibre = Noise2(fAlong * 6.0f, fAcross * 60.0f, 0, 0, uiSeed + 13U);
	float fTone = HashUnit(int(uiSeed), 0, 0, 99U);
	vec3 c = glm::mix(vLight, vDark, glm::clamp(0.55f * fGrain + 0.12f * fFibre + 0.15f, 0.0f, 1.0f));
	return c * (0.88f + 0.22f * fTone);
}

// Darkening toward the edges of a board, d being the distance to its edge.
float BoardEdge(float d, float fPixel)
{
	return 0.55f + 0.45f * Smooth(0.0f, 3.0f * fPixel, d);
}

// Round nail or bolt head at c with radius r, lit from the upper left;
// returns the blend weight (0 outside) and sets its colour.
float Head(float s, float t, float cs, float ct, float r, const vec3& vMetal, vec3& vOut)
{
	float ds = s - cs, dt = t - ct;
	float d = std::sqrt(ds * ds + dt * dt) / r;
	if (d >= 1.25f)
		return 0.0f;
	if (d > 1.0f)
	{
		// Shadow on the lower right of the head.
		float fSide = glm::clamp((ds - dt) / r, 0.0f, 1.0f);
		vOut = vec3(0.0f);
		return 0.45f * fSide * (1.25f - d) / 0.25f;
	}
	float fLit = glm::clamp(0.65f + 0.55f * (-ds + dt) / r, 0.2f, 1.3f);
	float fSpot = std::exp(-((ds + 0.35f * r) * (ds + 0.35f * r) + (dt - 0.35f * r) * (dt - 0.35f * r)) / (0.08f * r * r));
	vOut = vMetal * fLit + vec3(0.5f * fSpot);
	return Smooth(1.0f, 0.9f, d);
}

} // namespace

// Pine crate: a frame of four boards round four horizontal planks, nailed.
CImage MakeBox()
{
	const float F = 0.105f, fPixel = 1.0f / 512.0f;
	const vec3 vLight(0.88f, 0.70f, 0.44f), vDark(0.64f, 0.44f, 0.22f);
	const int iPlanks = 4;
	const float fPlank = (1.0f - 2.0f * F) / iPlanks;
	return RenderImage(512, 2, [&](float s, float t) {
		vec3 c;
		if (t < F || t > 1.0f - F)
		{
			// Top and bottom boards run the full width, lit on their upper edges.
			float fLow = t < F ? 0.0f : 1.0f - F;
			float d = std::min(std::min(t - fLow, fLow + F - t), std::min(s, 1.0f - s));
			c = Wood(s * 1.3f, (t - fLow) / F, t < F ? 31U : 32U, vLight, vDark, 1.3f) * BoardEdge(d, fPixel);
			if (t > fLow + F - 2.5f * fPixel)
				c *= 1.15f;
		}
		else if (s < F || s > 1.0f - F)
		{
			float fLow = s < F ? 0.0f : 1.0f - F;
			float d = std::min(std::min(s - fLow, fLow + F - s), std::min(t - F, 1.0f - F - t));
			c = Wood(t * 1.3f, (s - fLow) / F, s < F ? 33U : 34U, vLight, vDark, 1.3f) * BoardEdge(d, fPixel);
		}
		else
		{
			int k = std::min(int((t - F) / fPlank), iPlanks - 1);
			float fLow = F + k * fPlank;
			float d = std::min(t - fLow, fLow + fPlank - t);
			c = Wood(s * 1.1f, (t - fLow) / fPlank, 40U + uint32_t(k), vLight, vDark, 1.8f) * BoardEdge(d, fPixel);
			if (d < 1.2f * fPixel)
				c = vec3(0.16f, 0.10f, 0.05f); // the gap between two planks
			// The raised frame shades the planks below its top and right of its left board.
			float fShadow = Smooth(0.0f, 0.025f, std::min(1.0f - F - t, s - F));
			c *= 0.62f + 0.38f * fShadow;
		}
		// Nails: frame corners and both ends of every plank.
		const vec3 vIron(0.42f, 0.42f, 0.44f);
		std::vector<std::pair<float, float>> vNails = {{F / 2, F / 2}, {1 - F / 2, F / 2}, {F / 2, 1 - F / 2}, {1 - F / 2, 1 - F / 2}};
		for (int k = 0; k < iPlanks; k++)
		{
			float ct = F + (k + 0.5f) * fPlank;
			vNails.push_back({F / 2, ct});
			vNails.push_back({1 - F / 2, ct});
		}
		for (auto& n : vNails)
		{
			vec3 vHead;
			float w = Head(s, t, n.first, n.second, 0.011f, vIron, vHead);
			if (w > 0.0f)
				c = glm::mix(c, vHead, w);
		}
		return c;
	});
}

// Stained oak crate: vertical planks behind a diagonal brace, a frame with
// iron corner brackets and bolts.
CImage MakeCrate()
{
	const float F = 0.135f, fPixel = 1.0f / 512.0f;
	const vec3 vLight(0.58f, 0.34f, 0.17f), vDark(0.30f, 0.15f, 0.07f);
	const int iPlanks = 5;
	const float fPlank = (1.0f - 2.0f * F) / iPlanks;
	const float fBraceHalf = 0.065f;
	return RenderImage(512, 2, [&](float s, float t) {
		vec3 c;
		if (s < F || s > 1.0f - F)
		{
			// The side boards run the full height.
			float fLow = s < F ? 0.0f : 1.0f - F;
			float d = std::min(std::min(s - fLow, fLow + F - s), std::min(t, 1.0f - t));
			c = Wood(t * 1.3f, (s - fLow) / F, s < F ? 51U : 52U, vLight, vDark, 1.2f) * BoardEdge(d, fPixel);
		}
		else if (t < F || t > 1.0f - F)
		{
			float fLow = t < F ? 0.0f : 1.0f - F;
			float d = std::min(std::min(t - fLow, fLow + F - t), std::min(s - F, 1.0f - F - s));
			c = Wood(s * 1.3f, (t - fLow) / F, t < F ? 53U : 54U, vLight, vDark, 1.2f) * BoardEdge(d, fPixel);
		}
		else
		{
			// Brace from the lower left inner corner to the upper right one.
			float fAcross = (t - s) * 0.70710678f;
			float fAlong = (s + t) * 0.70710678f;
			if (std::abs(fAcross) < fBraceHalf)
			{
				float d = fBraceHalf - std::abs(fAcross);
				c = Wood(fAlong * 1.2f, (fAcross + fBraceHalf) / (2.0f * fBraceHalf), 60U, vLight * 1.08f, vDark * 1.05f, 1.4f) *
				    BoardEdge(d, fPixel);
			}
			else
			{
				int k = std::min(int((s - F) / fPlank), iPlanks - 1);
				float fLow = F + k * fPlank;
				float d = std::min(s - fLow, fLow + fPlank - s);
				c = Wood(t * 1.1f, (s - fLow) / fPlank, 70U + uint32_t(k), vLight * 0.92f, vDark * 0.9f, 1.7f) * BoardEdge(d, fPixel);
				if (d < 1.2f * fPixel)
					c = vec3(0.08f, 0.04f, 0.02f);
				// Shade cast by the frame and, below and right of it, by the brace.
				float fShadow = Smooth(0.0f, 0.025f, std::min(1.0f - F - t, s - F));
				float fBraceGap = -fAcross - fBraceHalf;
				if (fBraceGap > 0.0f)
					fShadow = std::min(fShadow, Smooth(0.0f, 0.02f, fBraceGap));
				c *= 0.58f + 0.42f * fShadow;
			}
		}
		// Iron brackets bent round the four corners.
		const float L = 0.25f;
		float fEdgeS = std::min(s, 1.0f - s), fEdgeT = std::min(t, 1.0f - t);
		const vec3 vIron(0.36f, 0.37f, 0.40f);
		if (fEdgeS < L && fEdgeT < L && (fEdgeS < F * 0.8f || fEdgeT < F * 0.8f))
		{
			float fRough = Fbm2(s * 24.0f, t * 24.0f, 0, 0, 3, 61U);
			float d = std::min(std::min(L - fEdgeS, L - fEdgeT), std::max(F * 0.8f - fEdgeS, F * 0.8f - fEdgeT));
			c = vIron * (0.9f + 0.2f * fRough) * (0.6f + 0.4f * Smooth(0.0f, 3.0f * fPixel, d));
		}
		std::vector<std::pair<float, float>> vBolts;
		for (float cs : {F * 0.4f, 1.0f - F * 0.4f})
			for (float ct : {F * 0.4f, 1.0f - F * 0.4f})
			{
				vBolts.push_back({cs, ct});
				vBolts.push_back({cs < 0.5f ? L - 0.04f : 1.0f - L + 0.04f, ct});
				vBolts.push_back({cs, ct < 0.5f ? L - 0.04f : 1.0f - L + 0.04f});
			}
		for (auto& b : vBolts)
		{
			vec3 vHead;
			float w = Head(s, t, b.first, b.second, 0.016f, vec3(0.50f, 0.50f, 0.52f), vHead);
			if (w > 0.0f)
				c = glm::mix(c, vHead, w);
		}
		return c;
	});
}

// Clear blue ice, deeper in places, crossed by white cracks.
CImage MakeBlueIce()
{
	return RenderImage(256, 2, [](float s, float t) {
		float fDepth = Fbm2(s * 4.0f, t * 4.0f, 4, 4, 5, 81U);
		vec3 c = Ramp({{-0.6f, vec3(0.05f, 0.22f, 0.50f)},
		               {0.0f, vec3(0.20f, 0.50f, 0.80f)},
		               {0.6f, vec3(0.58f, 0.84f, 0.97f)}},
		              fDepth);
		float ws = s * 5.0f + 0.35f * Fbm2(s * 4.0f, t * 4.0f, 4, 4, 3, 82U);
		float wt = t * 5.0f + 0.35f * Fbm2(s * 4.0f, t * 4.0f, 4, 4, 3, 83U);
		SCellSample big = Cells2(ws, wt, 5, 5, 84U);
		float fBig = big.fSecond - big.fNearest;
		SCellSample fine = Cells2(s * 13.0f + 0.6f * ws, t * 13.0f + 0.6f * wt, 0, 0, 85U);
		float fFine = fine.fSecond - fine.fNearest;
		float fFineMask = Smooth(-0.1f, 0.3f, Fbm2(s * 3.0f, t * 3.0f, 3, 3, 2, 86U));
		// Light scattered in the ice beside each crack.
		c += vec3(0.10f, 0.14f, 0.12f) * (1.0f - Smooth(0.0f, 0.18f, fBig));
		c = glm::mix(c, vec3(0.88f, 0.96f, 1.0f), 0.85f * (1.0f - Smooth(0.0f, 0.035f, fBig)));
		c = glm::mix(c, vec3(0.80f, 0.93f, 1.0f), 0.5f * fFineMask * (1.0f - Smooth(0.0f, 0.05f, fFine)));
		float fStreak = Noise2(s * 2.0f + t * 2.0f, (s - t) * 40.0f, 2, 40, 87U);
		return c + vec3(0.04f) * fStreak;
	});
}

// Bare earth: lumpy brown soil with damp patches, grit and a few stones.
CImage MakeGround()
{
	// The share of cells that hold a stone, in the large and the small layer alike.
	const float fStoneChance = 0.30f;
	auto fnSoil = [](float s, float t) { return Fbm2(s * 4.0f, t * 4.0f, 4, 4, 6, 91U); };
	auto fnLumps = [&](float s, float t) {
		return 0.006f * fnSoil(s, t) + 0.002f * Fbm2(s * 24.0f, t * 24.0f, 24, 24, 3, 96U);
	};
	return RenderImage(256, 2, [&](float s, float t) {
		float fSoil = fnSoil(s, t);
		float fDamp = Smooth(0.0f, 0.4f, Fbm2(s * 3.0f, t * 3.0f, 3, 3, 3, 92U));
		vec3 c = Ramp({{-0.5f, vec3(0.27f, 0.18f, 0.10f)},
		               {0.0f, vec3(0.42f, 0.30f, 0.18f)},
		               {0.5f, vec3(0.54f, 0.41f, 0.27f)}},
		              fSoil);
		c *= 1.0f - 0.3f * fDamp;
		c *= Emboss(fnLumps, s, t, 1.0f / 256.0f, 1.0f);
		c *= 0.90f + 0.2f * (0.5f + 0.5f * Noise2(s * 128.0f, t * 128.0f, 128, 128, 93U));
		for (int iLayer = 0; iLayer < 2; iLayer++)
		{
			int iCells = iLayer == 0 ? 10 : 26;
			SCellSample p = Cells2(s * iCells, t * iCells, iCells, iCells, 94U + uint32_t(iLayer));
			float fChance = float(p.uiCell & 0xffff) / 65536.0f;
			if (fChance > fStoneChance)
				continue;
			// Irregular outlines: the radius varies with the direction from the centre.
			float fAngle = std::atan2(p.fOffsetY, p.fOffsetX);
			float fWobble = 1.0f + 0.12f * std::sin(2.0f * fAngle + float(p.uiCell & 7)) + 0.05f * std::sin(5.0f * fAngle + float(p.uiCell >> 29));
			float r = (0.16f + 0.14f * float((p.uiCell >> 16) & 0xff) / 255.0f) * fWobble;
			float d = p.fNearest / r;
			if (d < 1.0f)
			{
				float fTint = float((p.uiCell >> 24) & 0xff) / 255.0f;
				vec3 vStone = glm::mix(vec3(0.44f, 0.38f, 0.31f), vec3(0.60f, 0.52f, 0.42f), fTint) * (0.92f + 0.16f * Noise2(s * 160.0f, t * 160.0f, 160, 160, 97U));
				float fLit = 0.9f + 0.3f * (-p.fOffsetX + p.fOffsetY) / r * std::sqrt(glm::max(0.0f, 1.0f - d * d * 0.5f));
				c = glm::mix(c, vStone * fLit, Smooth(1.0f, 0.8f, d));
			}
			else if (d < 1.3f && p.fOffsetX - p.fOffsetY > 0.0f)
				c *= 1.0f - 0.25f * (1.3f - d) / 0.3f; // its shadow, lower right
		}
		return c;
	});
}

// Rust: orange and brown scale, pitted, with patches of bare steel left.
CImage MakeRust()
{
	auto fnScale = [](float s, float t) {
		return Fbm2(s * 4.0f, t * 4.0f, 4, 4, 6, 101U);
	};
	return RenderImage(256, 2, [&](float s, float t) {
		float n = fnScale(s, t);
		float m = Fbm2(s * 16.0f, t * 16.0f, 16, 16, 3, 102U);
		vec3 c = Ramp({{-0.5f, vec3(0.26f, 0.11f, 0.05f)},
		               {-0.1f, vec3(0.50f, 0.22f, 0.08f)},
		               {0.2f, vec3(0.70f, 0.34f, 0.11f)},
		               {0.5f, vec3(0.80f, 0.52f, 0.22f)}},
		              n + 0.25f * m);
		auto fnFlake = [&](float a, float b) { return 0.01f * Smooth(-0.05f, 0.1f, fnScale(a, b)); };
		c *= Emboss(fnFlake, s, t, 1.0f / 256.0f, 2.0f);
		float fSteel = Smooth(0.32f, 0.42f, Fbm2(s * 3.0f, t * 3.0f, 3, 3, 4, 103U));
		vec3 vSteel = vec3(0.46f, 0.44f, 0.43f) * (0.9f + 0.15f * m);
		c = glm::mix(c, vSteel, fSteel);
		SCellSample pit = Cells2(s * 24.0f + 0.8f * m, t * 24.0f - 0.8f * m, 24, 24, 104U);
		if ((pit.uiCell & 0xff) < 70)
		{
			float r = 0.08f + 0.22f * float((pit.uiCell >> 8) & 0xff) / 255.0f;
			c *= 0.5f + 0.5f * Smooth(0.5f * r, r, pit.fNearest);
		}
		return c;
	});
}

// The glowing surface of a star: bright granules parted by soft orange
// lanes, stirred by larger currents.
CImage MakeSun()
{
	return RenderImage(256, 2, [](float s, float t) {
		float ws = s * 14.0f + 0.6f * Fbm2(s * 4.0f, t * 4.0f, 4, 4, 4, 111U);
		float wt = t * 14.0f + 0.6f * Fbm2(s * 4.0f, t * 4.0f, 4, 4, 4, 112U);
		SCellSample g = Cells2(ws, wt, 14, 14, 113U);
		float fLane = Smooth(0.0f, 0.55f, g.fSecond - g.fNearest);
		float fCell = float(g.uiCell & 0xff) / 255.0f;
		float fLarge = Fbm2(s * 3.0f, t * 3.0f, 3, 3, 5, 114U);
		float fFine = Fbm2(s * 32.0f, t * 32.0f, 32, 32, 3, 115U);
		float fLevel = 0.60f + 0.22f * fLane + 0.08f * fCell + 0.20f * fLarge + 0.06f * fFine - 0.10f * g.fNearest;
		return Ramp({{0.35f, vec3(0.92f, 0.42f, 0.05f)},
		             {0.55f, vec3(0.98f, 0.56f, 0.10f)},
		             {0.75f, vec3(1.00f, 0.78f, 0.26f)},
		             {0.95f, vec3(1.00f, 0.95f, 0.62f)}},
		            fLevel);
	});
}

// Lawn seen from above: a dark mossy underlayer under thousands of blades.
CImage MakeGrass()
{
	const int N = 256;
	CImage image = RenderImage(N, 1, [](float s, float t) {
		float n = Fbm2(s * 6.0f, t * 6.0f, 6, 6, 5, 121U);
		return glm::mix(vec3(0.10f, 0.20f, 0.05f), vec3(0.22f, 0.36f, 0.09f), 0.5f + 0.6f * n);
	});
	CRandom rng(122U);
	for (int i = 0; i < 5200; i++)
	{
		float x0 = rng.Range(0.0f, float(N)), y0 = rng.Range(0.0f, float(N));
		float fAngle = rng.Range(0.0f, 6.2831853f);
		float fLength = rng.Range(5.0f, 13.0f), fWidth = rng.Range(0.7f, 1.5f);
		float fDx = std::cos(fAngle) * fLength, fDy = std::sin(fAngle) * fLength;
		float fKind = rng.Unit();
		vec3 vBlade = glm::mix(vec3(0.22f, 0.46f, 0.10f), vec3(0.45f, 0.70f, 0.20f), rng.Unit());
		if (fKind < 0.08f)
			vBlade = glm::mix(vBlade, vec3(0.62f, 0.62f, 0.28f), 0.6f); // a dry blade
		int iMinX = int(std::floor(std::min(x0, x0 + fDx) - 2)), iMaxX = int(std::ceil(std::max(x0, x0 + fDx) + 2));
		int iMinY = int(std::floor(std::min(y0, y0 + fDy) - 2)), iMaxY = int(std::ceil(std::max(y0, y0 + fDy) + 2));
		for (int y = iMinY; y <= iMaxY; y++)
			for (int x = iMinX; x <= iMaxX; x++)
			{
				float px = x + 0.5f - x0, py = y + 0.5f - y0;
				float h = glm::clamp((px * fDx + py * fDy) / (fLength * fLength), 0.0f, 1.0f);
				float ex = px - h * fDx, ey = py - h * fDy;
				float fDist = std::sqrt(ex * ex + ey * ey);
				float fHalf = 0.5f * fWidth * (1.0f - 0.8f * h); // tapers to the tip
				float fCover = glm::clamp(fHalf + 0.5f - fDist, 0.0f, 1.0f);
				if (fCover <= 0.0f)
					continue;
				glm::vec3& p = image.AtWrapped(x, y);
				// Lighter toward the tip, which catches the sun.
				p = glm::mix(p, vBlade * (0.8f + 0.35f * h), fCover);
			}
	}
	return image;
}

// Brushed steel plate with a bevelled rim and a row of rivets round it.
CImage MakeMetalPlate()
{
	const float fInset = 0.055f, fRadius = 0.017f;
	std::vector<std::pair<float, float>> vRivets;
	const int iPerSide = 8;
	for (int i = 0; i < iPerSide; i++)
	{
		float p = fInset + (1.0f - 2.0f * fInset) * float(i) / float(iPerSide - 1);
		vRivets.push_back({p, fInset});
		vRivets.push_back({p, 1.0f - fInset});
		if (i > 0 && i < iPerSide - 1)
		{
			vRivets.push_back({fInset, p});
			vRivets.push_back({1.0f - fInset, p});
		}
	}
	auto fnHeight = [&](float s, float t) {
		float e = std::min(std::min(s, 1.0f - s), std::min(t, 1.0f - t));
		float h = 0.012f * Smooth(0.0f, 0.022f, e);
		for (auto& r : vRivets)
		{
			float ds = WrapDelta(s - r.first), dt = WrapDelta(t - r.second);
			float d2 = (ds * ds + dt * dt) / (fRadius * fRadius);
			if (d2 < 1.0f)
				h += 0.6f * fRadius * std::sqrt(1.0f - d2);
		}
		return h;
	};
	return RenderImage(512, 2, [&](float s, float t) {
		float fBrushed = Noise2(s * 6.0f, t * 300.0f, 6, 300, 131U) * 0.5f + Noise2(s * 24.0f, t * 600.0f, 24, 600, 132U) * 0.5f;
		float fStain = Fbm2(s * 3.0f, t * 3.0f, 3, 3, 5, 133U);
		float fLevel = 0.56f + 0.05f * fBrushed + 0.07f * fStain;
		float fShade = Emboss(fnHeight, s, t, 0.7f / 512.0f, 1.0f);
		vec3 c = vec3(fLevel * 0.97f, fLevel * 0.99f, fLevel * 1.03f) * fShade;
		// A dark seam where this plate meets the next one.
		float e = std::min(std::min(s, 1.0f - s), std::min(t, 1.0f - t));
		c *= 0.35f + 0.65f * Smooth(0.0f, 0.004f, e);
		for (auto& r : vRivets)
		{
			float ds = WrapDelta(s - r.first), dt = WrapDelta(t - r.second);
			float d = std::sqrt(ds * ds + dt * dt) / fRadius;
			if (d < 1.0f)
			{
				float fSpot = std::exp(-((ds + 0.4f * fRadius) * (ds + 0.4f * fRadius) + (dt - 0.4f * fRadius) * (dt - 0.4f * fRadius)) /
				                       (0.06f * fRadius * fRadius));
				c += vec3(0.35f * fSpot);
			}
			else if (d < 1.5f && ds - dt > 0.0f)
				c *= 1.0f - 0.4f * (1.5f - d) / 0.5f * glm::clamp((ds - dt) / fRadius, 0.0f, 1.0f);
		}
		return c;
	});
}

} // namespace texgen
