/*
 * Turns integer lattice coordinates and a seed into repeatable noise. Hash supplies the randomness
 * for the noise functions, which keep no state between calls, so a sample depends only on its
 * arguments; CRandom is separate and advances its own state. Noise2 and Noise3 blend hashed corner
 * gradients, Fbm2 and Fbm3 sum them over octaves, and Cells2 hashes feature points instead.
 */
#include "Noise.h"

#include <cmath>

namespace texgen
{

uint32_t HashMix(uint32_t x)
{
	x ^= x >> 16;
	x *= 0x7feb352dU;
	x ^= x >> 15;
	x *= 0x846ca68bU;
	x ^= x >> 16;
	return x;
}

uint32_t Hash(int x, int y, int z, uint32_t seed)
{
	uint32_t h = HashMix(seed ^ 0x9e3779b9U);
	// Each coordinate is folded into an already mixed value, so swapping x and y gives a different
	// chain. Negative coordinates convert modulo 2^32, which is well defined.
	h = HashMix(h ^ uint32_t(x));
	h = HashMix(h ^ uint32_t(y) * 0x85ebca6bU);
	h = HashMix(h ^ uint32_t(z) * 0xc2b2ae35U);
	return h;
}

float HashUnit(int x, int y, int z, uint32_t seed)
{
	// A float holds 24 bits exactly, so the largest result is 16777215/16777216. Converting all 32
	// bits could round up to 1.
	return float(Hash(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

CRandom::CRandom(uint64_t seed) : uiState(seed)
{
}

uint32_t CRandom::Next()
{
	uint64_t z = (uiState += 0x9e3779b97f4a7c15ULL);
	z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
	z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
	return uint32_t((z ^ (z >> 31)) >> 32);
}

float CRandom::Unit()
{
	return float(Next() >> 8) * (1.0f / 16777216.0f);
}

float CRandom::Range(float fLow, float fHigh)
{
	return fLow + (fHigh - fLow) * Unit();
}

int CRandom::Below(int iCount)
{
	// iCount must be above 0, as it is the divisor.
	return int(Next() % uint32_t(iCount));
}

static int Wrap(int i, int iPeriod)
{
	if (iPeriod <= 0)
		return i;
	int r = i % iPeriod;
	// In C++ the remainder takes the sign of i: with period 4, i = -1 gives -1 and becomes 3.
	return r < 0 ? r + iPeriod : r;
}

static float Fade(float t)
{
	// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without creases.
	return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

static float Lerp(float a, float b, float t)
{
	return a + (b - a) * t;
}

// Sixteen unit gradients, evenly spread: no trigonometry per lattice point.
static const float fGrad2[16][2] = {
	{1.0f, 0.0f}, {0.9238795f, 0.3826834f}, {0.7071068f, 0.7071068f}, {0.3826834f, 0.9238795f},
	{0.0f, 1.0f}, {-0.3826834f, 0.9238795f}, {-0.7071068f, 0.7071068f}, {-0.9238795f, 0.3826834f},
	{-1.0f, 0.0f}, {-0.9238795f, -0.3826834f}, {-0.7071068f, -0.7071068f}, {-0.3826834f, -0.9238795f},
	{0.0f, -1.0f}, {0.3826834f, -0.9238795f}, {0.7071068f, -0.7071068f}, {0.9238795f, -0.3826834f}};

static float Corner2(int ix, int iy, int iPx, int iPy, uint32_t seed, float dx, float dy)
{
	// Only the hash sees wrapped coordinates; dx and dy stay relative to the real corner. The mask
	// relies on the table having 16 entries.
	const float* g = fGrad2[Hash(Wrap(ix, iPx), Wrap(iy, iPy), 0, seed) & 15];
	return g[0] * dx + g[1] * dy;
}

float Noise2(float x, float y, int iPeriodX, int iPeriodY, uint32_t uiSeed)
{
	// Floor, not truncation: x = -0.25 lies in cell -1 with dx = 0.75.
	float fx0 = std::floor(x), fy0 = std::floor(y);
	int ix = int(fx0), iy = int(fy0);
	float dx = x - fx0, dy = y - fy0;
	float n00 = Corner2(ix, iy, iPeriodX, iPeriodY, uiSeed, dx, dy);
	float n10 = Corner2(ix + 1, iy, iPeriodX, iPeriodY, uiSeed, dx - 1.0f, dy);
	float n01 = Corner2(ix, iy + 1, iPeriodX, iPeriodY, uiSeed, dx, dy - 1.0f);
	float n11 = Corner2(ix + 1, iy + 1, iPeriodX, iPeriodY, uiSeed, dx - 1.0f, dy - 1.0f);
	float u = Fade(dx), v = Fade(dy);
	// Unit gradients peak near 0.707 at the cell centre, so the square root of 2 restores the
	// range.
	return 1.4142136f * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

static const float fGrad3[12][3] = {
	{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
	{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
	{0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};

static float Corner3(int ix, int iy, int iz, uint32_t seed, float dx, float dy, float dz)
{
	const float* g = fGrad3[Hash(ix, iy, iz, seed) % 12];
	return g[0] * dx + g[1] * dy + g[2] * dz;
}

float Noise3(float x, float y, float z, uint32_t uiSeed)
{
	float fx0 = std::floor(x), fy0 = std::floor(y), fz0 = std::floor(z);
	int ix = int(fx0), iy = int(fy0), iz = int(fz0);
	float dx = x - fx0, dy = y - fy0, dz = z - fz0;
	float u = Fade(dx), v = Fade(dy), w = Fade(dz);
	// Indexed z, y, x, which the blends below must match.
	float n[2][2][2];
	for (int k = 0; k < 2; k++)
		for (int j = 0; j < 2; j++)
			for (int i = 0; i < 2; i++)
				n[k][j][i] = Corner3(ix + i, iy + j, iz + k, uiSeed, dx - i, dy - j, dz - k);
	float a = Lerp(Lerp(n[0][0][0], n[0][0][1], u), Lerp(n[0][1][0], n[0][1][1], u), v);
	float b = Lerp(Lerp(n[1][0][0], n[1][0][1], u), Lerp(n[1][1][0], n[1][1][1], u), v);
	return Lerp(a, b, w);
}

float Fbm2(float x, float y, int iPeriodX, int iPeriodY, int iOctaves, uint32_t uiSeed, float fGain)
{
	float fSum = 0.0f, fAmp = 1.0f, fNorm = 0.0f;
	for (int o = 0; o < iOctaves; o++)
	{
		fSum += fAmp * Noise2(x, y, iPeriodX, iPeriodY, uiSeed + uint32_t(o) * 101U);
		fNorm += fAmp;
		fAmp *= fGain;
		x *= 2.0f;
		y *= 2.0f;
		// Periods double with the coordinates, so every octave closes at the same edge; 0 stays 0.
		iPeriodX *= 2;
		iPeriodY *= 2;
	}
	// Needs at least one octave, or this is 0/0.
	return fSum / fNorm;
}

float Fbm3(float x, float y, float z, int iOctaves, uint32_t uiSeed, float fGain)
{
	float fSum = 0.0f, fAmp = 1.0f, fNorm = 0.0f;
	for (int o = 0; o < iOctaves; o++)
	{
		fSum += fAmp * Noise3(x, y, z, uiSeed + uint32_t(o) * 101U);
		fNorm += fAmp;
		fAmp *= fGain;
		x *= 2.0f;
		y *= 2.0f;
		z *= 2.0f;
	}
	return fSum / fNorm;
}

SCellSample Cells2(float x, float y, int iPeriodX, int iPeriodY, uint32_t uiSeed, float fJitter)
{
	float fx0 = std::floor(x), fy0 = std::floor(y);
	int ix = int(fx0), iy = int(fy0);
	SCellSample s{1e9f, 1e9f, 0, 0.0f, 0.0f};
	for (int j = -1; j <= 1; j++)
		for (int i = -1; i <= 1; i++)
		{
			int cx = Wrap(ix + i, iPeriodX), cy = Wrap(iy + j, iPeriodY);
			// Slots 1, 2 and 3 give independent draws for one cell. A jitter of 0.9 keeps the
			// point within 0.45 of the centre, inside its cell.
			float px = fx0 + i + 0.5f + fJitter * (HashUnit(cx, cy, 1, uiSeed) - 0.5f);
			float py = fy0 + j + 0.5f + fJitter * (HashUnit(cx, cy, 2, uiSeed) - 0.5f);
			float ox = x - px, oy = y - py;
			float d = std::sqrt(ox * ox + oy * oy);
			if (d < s.fNearest)
			{
				// The old nearest must move down before it is overwritten.
				s.fSecond = s.fNearest;
				s.fNearest = d;
				s.uiCell = Hash(cx, cy, 3, uiSeed);
				s.fOffsetX = ox;
				s.fOffsetY = oy;
			}
			else if (d < s.fSecond)
				s.fSecond = d;
		}
	return s;
}

} // namespace texgen
