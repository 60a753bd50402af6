// An RGB picture in floats, row 0 at the bottom (texture coordinate t = 0),
// the order in which FreeImage stores scan lines and GL receives them.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace texgen
{

class CImage
{
public:
	CImage(int iWidth, int iHeight);

	int GetWidth() const { return iWidth; }
	int GetHeight() const { return iHeight; }
	glm::vec3& At(int x, int y) { return vPixels[size_t(y) * iWidth + x]; }
	const glm::vec3& At(int x, int y) const { return vPixels[size_t(y) * iWidth + x]; }
	// Wraps the coordinates, for drawing shapes across the edges of a tile.
	glm::vec3& AtWrapped(int x, int y);

	// Writes a 24-bit JPEG; false (with a line on standard error) on failure.
	bool SaveJpeg(const std::string& sPath) const;

private:
	int iWidth, iHeight;
	std::vector<glm::vec3> vPixels;
};

// Fills an image from fnColour(s, t), the texture coordinates of each
// sample, averaged over iSamples x iSamples samples per pixel.
template <class F>
CImage RenderImage(int iSize, int iSamples, F fnColour)
{
	CImage image(iSize, iSize);
	const float fStep = 1.0f / float(iSize * iSamples);
	for (int y = 0; y < iSize; y++)
		for (int x = 0; x < iSize; x++)
		{
			glm::vec3 vSum(0.0f);
			for (int j = 0; j < iSamples; j++)
				for (int i = 0; i < iSamples; i++)
					vSum += fnColour((float(x * iSamples + i) + 0.5f) * fStep, (float(y * iSamples + j) + 0.5f) * fStep);
			image.At(x, y) = vSum / float(iSamples * iSamples);
		}
	return image;
}

} // namespace texgen
