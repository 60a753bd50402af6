#pragma once

#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Shaders.h"
#include "Texture.h"
#include "VertexBufferObject.h"

// Layout arithmetic of the font, kept free of GL and FreeType so that it can
// be checked on its own. CFreeTypeFont uses exactly these.

// Smallest power of two that is at least n; 1 for n of 0 or 1.
int GlyphPowerOfTwo(int n);
// Texture size of a glyph bitmap of w by h pixels. Rows of at least 4 bytes
// keep every texel row on GL's default unpack alignment of 4.
int GlyphTextureWidth(int w);
int GlyphTextureHeight(int h);
// A 26.6 fixed-point FreeType value in whole pixels, rounded towards minus
// infinity.
int FixedToPixels(FT_Pos value);
// Places a w by h bitmap (rows w bytes apart, top row first) bottom-up into
// the bottom-left corner of tw by th texels, zero elsewhere.
std::vector<unsigned char> GlyphTexels(const unsigned char* bitmap, int w, int h, int tw, int th);
// The four triangle-strip vertices of a glyph quad, each x, y, s, t.
void GlyphQuad(int tw, int th, int belowBase, float vertices[16]);
// The size print draws at: -1 selects the loaded size.
int ResolvePixelSize(int pixelSize, int loadedSize);
// A distance in pixels at the loaded size, at another pixel size; int
// arithmetic with truncation, as the pen moves.
int ScaleToPixelSize(int value, int pixelSize, int loadedSize);

// One glyph that print draws: its code and the pen point on the baseline.
struct CGlyphPlacement
{
	int iCode;
	int iPenX, iPenY;
};

// The pen walk of print over a byte string: the glyphs to draw, in order.
// pixelSize is already resolved (not -1). Bytes 128 to 255 have no glyph
// and are skipped without moving the pen.
std::vector<CGlyphPlacement> LayoutText(const std::string& text, int x, int y, int pixelSize,
	int loadedSize, int lineHeight, const int* advance, const int* bearingLeft);

// The glyphs of codes 0 to 127 of one font at one pixel size, each with its
// own texture and a quad in one shared buffer, drawn by print with the
// caller's program.
class CFreeTypeFont
{
public:
	CFreeTypeFont();

	void CreateChar(int code);
	bool LoadFont(std::string file, int pixelSize);
	void print(std::string text, int x, int y, int pixelSize);
	void ReleaseFont();
	void SetShaderProgram(CShaderProgram* program);

	CTexture tGlyphTextures[256];
	int iAdvance[256];
	int iBelowBase[256];
	int iBearingLeft[256];
	int iBearingTop[256];
	int iGlyphWidth[256];
	int iGlyphHeight[256];

	int iPixelSize;
	int iLineHeight;
	bool bReady;

	GLuint uiVAOGlyphs;
	CVertexBufferObject vboGlyphQuads;

	FT_Library ftLibrary;
	FT_Face ftFace;

	CShaderProgram* spProgram;
};
