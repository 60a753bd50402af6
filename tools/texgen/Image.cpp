/*
 * Implements the float picture: a black start, wrapped pixel access, and export through a
 * temporary FreeImage bitmap. Rows are copied in order without flipping, since both sides count
 * from the bottom.
 */
#include "Image.h"

#include <FreeImage.h>

#include <cmath>
#include <iostream>

namespace texgen
{

CImage::CImage(int iWidth, int iHeight) : iWidth(iWidth), iHeight(iHeight), vPixels(size_t(iWidth) * iHeight, glm::vec3(0.0f))
{
}

glm::vec3& CImage::AtWrapped(int x, int y)
{
	// The remainder keeps the sign of x, so with width 256 an x of -3 stays -3 and becomes 253
	// below.
	x %= iWidth;
	y %= iHeight;
	return At(x < 0 ? x + iWidth : x, y < 0 ? y + iHeight : y);
}

static BYTE ToByte(float f)
{
	// Clamping comes first because a value above 255 would wrap round in a BYTE; 0.5 gives 127.5,
	// rounded to 128.
	return BYTE(std::lround(glm::clamp(f, 0.0f, 1.0f) * 255.0f));
}

bool CImage::SaveJpeg(const std::string& sPath) const
{
	FIBITMAP* dib = FreeImage_Allocate(iWidth, iHeight, 24);
	if (dib == nullptr)
	{
		std::cerr << "Could not allocate an image for " << sPath << "\n";
		return false;
	}
	for (int y = 0; y < iHeight; y++)
	{
		BYTE* pRow = FreeImage_GetScanLine(dib, y);
		for (int x = 0; x < iWidth; x++)
		{
			const glm::vec3& c = At(x, y);
			pRow[FI_RGBA_RED] = ToByte(c.r);
			pRow[FI_RGBA_GREEN] = ToByte(c.g);
			pRow[FI_RGBA_BLUE] = ToByte(c.b);
			pRow += 3;
		}
	}
	// No chroma subsampling: fine coloured detail and the sky's edges keep their colour.
	bool bSaved = FreeImage_Save(FIF_JPEG, dib, sPath.c_str(), JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444 | JPEG_OPTIMIZE) != FALSE;
	FreeImage_Unload(dib);
	if (!bSaved)
		std::cerr << "Could not write " << sPath << "\n";
	return bSaved;
}

} // namespace texgen
