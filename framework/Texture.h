#pragma once

#include <string>

#include <GL/glew.h>

// The filter values of CTexture::SetFiltering: magnification 0 and 1,
// minification 2 to 6.
enum TextureFilter
{
	MagNearest,
	MagBilinear,
	MinNearest,
	MinBilinear,
	MinNearestOnClosestMipmap,
	MinBilinearOnClosestMipmap,
	MinTrilinear
};

// A 2D texture with a sampler object of its own; the filters and wrapping
// are sampler state.
class CTexture
{
public:
	CTexture();

	void CreateFromData(unsigned char* bData, int iWidth, int iHeight, unsigned int format, bool bGenerateMipMaps);
	bool LoadTexture2D(std::string path, bool bGenerateMipMaps);

	void SetSamplerParameter(unsigned int parameter, unsigned int value);
	void SetFiltering(int magnification, int minification);
	void BindTexture(int textureUnit);
	void ReleaseTexture();

	int GetMinificationFilter();
	int GetMagnificationFilter();

	GLuint uiTextureID;
	GLuint uiSamplerID;
	bool bHasMipmaps;
	int iMinFilter;
	int iMagFilter;
	std::string sFilePath;
};
