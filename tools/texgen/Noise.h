// Deterministic randomness for the generated images: integer hashing, a
// small PRNG, and gradient and cellular noise. Every image is drawn from
// fixed seeds, so repeated runs write identical files.
#pragma once

#include <cstdint>

namespace texgen
{

// Mixes all bits of x (an avalanche hash).
uint32_t HashMix(uint32_t x);
uint32_t Hash(int x, int y, int z, uint32_t seed);
// A hash mapped to [0, 1).
float HashUnit(int x, int y, int z, uint32_t seed);

// splitmix64: small, fast and the same on every platform.
class CRandom
{
public:
	explicit CRandom(uint64_t seed);
	uint32_t Next();
	float Unit(); // [0, 1)
	float Range(float fLow, float fHigh);
	int Below(int iCount); // 0 .. iCount-1

private:
	uint64_t uiState;
};

// Gradient noise in about [-1, 1]. With a period above 0 the lattice wraps,
// so noise over x in [0, period) tiles seamlessly; 0 means no wrap.
float Noise2(float x, float y, int iPeriodX, int iPeriodY, uint32_t uiSeed);
float Noise3(float x, float y, float z, uint32_t uiSeed);

// Octaves of Noise2, each twice the frequency (and period) of the last,
// normalised back to about [-1, 1].
float Fbm2(float x, float y, int iPeriodX, int iPeriodY, int iOctaves, uint32_t uiSeed, float fGain = 0.5f);
float Fbm3(float x, float y, float z, int iOctaves, uint32_t uiSeed, float fGain = 0.5f);

// Cellular noise, one jittered feature point per lattice cell: distances to
// the nearest and the second nearest point, and an id of the nearest cell.
struct SCellSample
{
	float fNearest;
	float fSecond;
	uint32_t uiCell;
	float fOffsetX, fOffsetY; // from the nearest point to the sample
};
SCellSample Cells2(float x, float y, int iPeriodX, int iPeriodY, uint32_t uiSeed, float fJitter = 0.9f);

} // namespace texgen
