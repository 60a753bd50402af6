#include "Texture.h"

#include <iostream>

#include <FreeImage.h>

// Names and filters start at 0 wherever the object lives: a release after
// a failed load then deletes nothing (GL ignores name 0).
CTexture::CTexture()
	: uiTextureID(0), uiSamplerID(0), bHasMipmaps(false), iMinFilter(0), iMagFilter(0), sFilePath("")
{
}

// Rows run bottom to top, each starting on a 4-byte boundary (GL's default
// unpack alignment, and how FreeImage lays out its scan lines).
void CTexture::CreateFromData(unsigned char* bData, int iWidth, int iHeight, unsigned int format, bool bGenerateMipMaps)
{
	glGenTextures(1, &uiTextureID);
	glBindTexture(GL_TEXTURE_2D, uiTextureID);

	GLint internalFormat = (format == GL_BGR || format == GL_RGB) ? GL_RGB : (GLint)format;
	glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, iWidth, iHeight, 0, format, GL_UNSIGNED_BYTE, bData);

	if (bGenerateMipMaps)
		glGenerateMipmap(GL_TEXTURE_2D);
	else // the texture's default minification would need mipmaps
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

	// A bound sampler overrides the texture's own parameters: the users set
	// the filters on it with SetFiltering.
	glGenSamplers(1, &uiSamplerID);

	sFilePath = "";
	bHasMipmaps = bGenerateMipMaps;
}

bool CTexture::LoadTexture2D(std::string path, bool bGenerateMipMaps)
{
	FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
	if (fif == FIF_UNKNOWN)
		fif = FreeImage_GetFIFFromFilename(path.c_str());
	if (fif == FIF_UNKNOWN)
		return false;

	FIBITMAP* dib = NULL;
	if (FreeImage_FIFSupportsReading(fif))
		dib = FreeImage_Load(fif, path.c_str(), 0);
	if (dib == NULL)
	{
		std::cerr << "Failed to load texture file: " << path << '\n';
		return false;
	}

	// Only 24-bit and 8-bit pixels have a GL format here: anything else
	// becomes 24-bit first. What FreeImage cannot take to 24 bits at once
	// (16-bit grey, floats) goes through bytes per sample.
	if (FreeImage_GetImageType(dib) != FIT_BITMAP || (FreeImage_GetBPP(dib) != 24 && FreeImage_GetBPP(dib) != 8))
	{
		FIBITMAP* converted = FreeImage_ConvertTo24Bits(dib);
		if (converted == NULL)
		{
			FIBITMAP* bytes = FreeImage_GetImageType(dib) == FIT_UINT16 ? FreeImage_ConvertTo8Bits(dib) : FreeImage_ConvertToStandardType(dib, TRUE);
			if (bytes != NULL)
			{
				converted = FreeImage_ConvertTo24Bits(bytes);
				FreeImage_Unload(bytes);
			}
		}
		FreeImage_Unload(dib);
		if (converted == NULL)
			return false;
		dib = converted;
	}
	unsigned int bpp = FreeImage_GetBPP(dib);

	BYTE* bDataPointer = FreeImage_GetBits(dib);
	unsigned int iWidth = FreeImage_GetWidth(dib);
	unsigned int iHeight = FreeImage_GetHeight(dib);
	if (bDataPointer == NULL || iWidth == 0 || iHeight == 0)
	{
		FreeImage_Unload(dib);
		return false;
	}

	// FreeImage keeps 24-bit pixels as blue, green, red; an 8-bit image's
	// bytes go to the red channel as they are, without its palette.
	unsigned int format = bpp == 24 ? GL_BGR : GL_RED;
	CreateFromData(bDataPointer, iWidth, iHeight, format, bGenerateMipMaps);

	FreeImage_Unload(dib);

	sFilePath = path;
	return true;
}

void CTexture::SetSamplerParameter(unsigned int parameter, unsigned int value)
{
	glSamplerParameteri(uiSamplerID, parameter, value);
}

// Values outside a filter's range set nothing but are stored all the same.
void CTexture::SetFiltering(int magnification, int minification)
{
	if (magnification == MagNearest)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	else if (magnification == MagBilinear)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

	if (minification == MinNearest)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	else if (minification == MinBilinear)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	else if (minification == MinNearestOnClosestMipmap)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
	else if (minification == MinBilinearOnClosestMipmap)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
	else if (minification == MinTrilinear)
		glSamplerParameteri(uiSamplerID, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);

	iMinFilter = minification;
	iMagFilter = magnification;
}

// Leaves the given unit active.
void CTexture::BindTexture(int textureUnit)
{
	glActiveTexture(GL_TEXTURE0 + textureUnit);
	glBindTexture(GL_TEXTURE_2D, uiTextureID);
	glBindSampler(textureUnit, uiSamplerID);
}

// GL hands freed names out again: kept, they would make a second release
// delete whatever the scene has made since.
void CTexture::ReleaseTexture()
{
	glDeleteSamplers(1, &uiSamplerID);
	glDeleteTextures(1, &uiTextureID);
	uiSamplerID = 0;
	uiTextureID = 0;
	bHasMipmaps = false;
}

int CTexture::GetMinificationFilter()
{
	return iMinFilter;
}

int CTexture::GetMagnificationFilter()
{
	return iMagFilter;
}
