/*
 * Turns the first 128 character codes of a font file into textures and quads, and draws strings
 * with them. LoadFont runs CreateChar for each code, which fills the metric arrays and appends one
 * quad to the shared buffer. print hands those metrics to LayoutText and draws one textured quad
 * per returned placement. Metrics stay in pixels at the loaded size and are scaled while drawing.
 * Nothing is drawn until a load has succeeded and SetShaderProgram has supplied a program.
 */
#include "FreeTypeFont.h"

#include <algorithm>
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>

int GlyphPowerOfTwo(int n)
{
	// Doubling from 1: n = 5 passes 2 and 4 and stops at 8, while n = 8 also gives 8.
	int p = 1;
	while (p < n)
		p <<= 1;
	return p;
}

int GlyphTextureWidth(int w)
{
	return std::max(4, GlyphPowerOfTwo(w));
}

int GlyphTextureHeight(int h)
{
	return GlyphPowerOfTwo(h);
}

int FixedToPixels(FT_Pos value)
{
	// Arithmetic shift: -70/64 becomes -2, where a division would give -1.
	return (int)(value >> 6);
}

std::vector<unsigned char> GlyphTexels(const unsigned char* bitmap, int w, int h, int tw, int th)
{
	// Source rows are w apart but target rows tw apart. With h = 3, target row 0 reads bitmap row
	// 2. An empty bitmap leaves all texels zero.
	std::vector<unsigned char> texels(tw * th, 0);
	// GL takes row 0 as the bottom; FreeType gives the top row first.
	for (int j = 0; j < h; j++)
		for (int i = 0; i < w; i++)
			texels[j * tw + i] = bitmap[(h - 1 - j) * w + i];
	return texels;
}

void GlyphQuad(int tw, int th, int belowBase, float vertices[16])
{
	// The baseline is y = 0: th = 16 and belowBase = 3 span y from -3 to 13. The quad covers the
	// whole texture, padding included, so s and t run from 0 to 1.
	const float fTop = (float)(th - belowBase), fBottom = (float)(-belowBase), fRight = (float)tw;
	const float fQuad[16] = {
		0.0f, fTop, 0.0f, 1.0f,
		0.0f, fBottom, 0.0f, 0.0f,
		fRight, fTop, 1.0f, 1.0f,
		fRight, fBottom, 1.0f, 0.0f,
	};
	std::copy(fQuad, fQuad + 16, vertices);
}

int ResolvePixelSize(int pixelSize, int loadedSize)
{
	return pixelSize == -1 ? loadedSize : pixelSize;
}

int ScaleToPixelSize(int value, int pixelSize, int loadedSize)
{
	// Multiplying first keeps precision: 10 * 24 / 32 is 7, whereas 24 / 32 alone would already be
	// 0.
	return value * pixelSize / loadedSize;
}

std::vector<CGlyphPlacement> LayoutText(const std::string& text, int x, int y, int pixelSize,
	int loadedSize, int lineHeight, const int* advance, const int* bearingLeft)
{
	std::vector<CGlyphPlacement> glyphs;
	int penX = x, penY = y;
	// Read as unsigned, so bytes from 128 up cannot turn into negative array indices.
	for (unsigned char b : text)
	{
		if (b == '\n')
		{
			penX = x;
			// y grows upwards, so the next line lies at a smaller y.
			penY -= ScaleToPixelSize(lineHeight, pixelSize, loadedSize);
			continue;
		}
		if (b >= 128)
			continue;
		int c = b;
		// The bearing goes into the recorded pen point because the quad itself starts at x = 0.
		// With advance 10 and bearing 3, halving the size moves the pen 1 and then 3, not 5.
		penX += ScaleToPixelSize(bearingLeft[c], pixelSize, loadedSize);
		if (b != ' ')
			glyphs.push_back(CGlyphPlacement{c, penX, penY});
		// Truncated apart from the bearing step, so rounding may lose a pixel.
		penX += ScaleToPixelSize(advance[c] - bearingLeft[c], pixelSize, loadedSize);
	}
	return glyphs;
}

CFreeTypeFont::CFreeTypeFont()
	: iAdvance(), iBelowBase(), iBearingLeft(), iBearingTop(), iGlyphWidth(), iGlyphHeight(),
	  iPixelSize(0), iLineHeight(0), bReady(false), uiVAOGlyphs(0),
	  ftLibrary(NULL), ftFace(NULL), spProgram(NULL)
{
}

void CFreeTypeFont::CreateChar(int code)
{
	FT_UInt index = FT_Get_Char_Index(ftFace, code);
	FT_Load_Glyph(ftFace, index, 0);
	FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL);

	// FreeType reuses this slot for the next glyph, so everything needed later is copied out here.
	FT_GlyphSlot slot = ftFace->glyph;
	const int w = (int)slot->bitmap.width, h = (int)slot->bitmap.rows;
	const int tw = GlyphTextureWidth(w), th = GlyphTextureHeight(h);

	std::vector<unsigned char> texels = GlyphTexels(slot->bitmap.buffer, w, h, tw, th);
	tGlyphTextures[code].CreateFromData(texels.data(), tw, th, GL_RED, false);
	tGlyphTextures[code].SetFiltering(MagBilinear, MinBilinear);
	tGlyphTextures[code].SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	tGlyphTextures[code].SetSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

	iAdvance[code] = FixedToPixels(slot->advance.x);
	// The part of the glyph below the baseline: height 640 less bearing 448 is 192, or 3 pixels.
	iBelowBase[code] = FixedToPixels(slot->metrics.height - slot->metrics.horiBearingY);
	iBearingLeft[code] = FixedToPixels(slot->metrics.horiBearingX);
	iBearingTop[code] = FixedToPixels(slot->metrics.horiBearingY);
	iGlyphWidth[code] = FixedToPixels(slot->metrics.width);
	iGlyphHeight[code] = FixedToPixels(slot->metrics.height);
	// The tallest glyph so far sets the line step that LayoutText uses.
	iLineHeight = std::max(iLineHeight, iGlyphHeight[code]);

	float fQuad[16];
	GlyphQuad(tw, th, iBelowBase[code], fQuad);
	for (int v = 0; v < 4; v++)
	{
		vboGlyphQuads.AddData(&fQuad[v * 4], 2 * sizeof(float));
		vboGlyphQuads.AddData(&fQuad[v * 4 + 2], 2 * sizeof(float));
	}
}

bool CFreeTypeFont::LoadFont(std::string file, int pixelSize)
{
	// print divides by the loaded size.
	if (pixelSize < 1)
	{
		std::cerr << "Could not load font: " << file << '\n';
		return false;
	}

	FT_Init_FreeType(&ftLibrary);
	if (FT_New_Face(ftLibrary, file.c_str(), 0, &ftFace) != 0)
	{
		std::cerr << "Could not load font: " << file << '\n';
		FT_Done_FreeType(ftLibrary);
		return false;
	}
	FT_Set_Pixel_Sizes(ftFace, pixelSize, pixelSize);
	iPixelSize = pixelSize;

	glGenVertexArrays(1, &uiVAOGlyphs);
	glBindVertexArray(uiVAOGlyphs);

	vboGlyphQuads.CreateVBO(0);
	vboGlyphQuads.BindVBO(GL_ARRAY_BUFFER);

	// Ascending order matters: print expects the quad of code c to start at vertex 4c.
	for (int c = 0; c < 128; c++)
		CreateChar(c);
	bReady = true;

	// The textures and metric arrays now hold all that print needs, so the face can go.
	FT_Done_Face(ftFace);
	FT_Done_FreeType(ftLibrary);

	vboGlyphQuads.UploadDataToGPU(GL_STATIC_DRAW);

	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), (void*)0);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), (void*)(2 * sizeof(float)));

	return true;
}

void CFreeTypeFont::print(std::string text, int x, int y, int pixelSize)
{
	if (!bReady || spProgram == NULL)
		return;

	glBindVertexArray(uiVAOGlyphs);
	spProgram->SetUniform("gSampler", 0);

	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

	pixelSize = ResolvePixelSize(pixelSize, iPixelSize);
	const float fScale = (float)pixelSize / (float)iPixelSize;

	for (const CGlyphPlacement& glyph : LayoutText(text, x, y, pixelSize, iPixelSize, iLineHeight, iAdvance, iBearingLeft))
	{
		tGlyphTextures[glyph.iCode].BindTexture(0);
		// Translation is applied after scaling, so the pen point stays in unscaled pixels and only
		// the quad shrinks or grows.
		glm::mat4 mModelView = glm::translate(glm::mat4(1.0f), glm::vec3((float)glyph.iPenX, (float)glyph.iPenY, 0.0f));
		mModelView = glm::scale(mModelView, glm::vec3(fScale, fScale, fScale));
		spProgram->SetUniform("modelViewMatrix", mModelView);
		// Code 65, for example, draws vertices 260 to 263.
		glDrawArrays(GL_TRIANGLE_STRIP, glyph.iCode * 4, 4);
	}

	glDisable(GL_BLEND);
}

// Back to a font that never loaded: print draws nothing, a second release
// deletes nothing, and a new load measures its line height afresh.
void CFreeTypeFont::ReleaseFont()
{
	for (int c = 0; c < 128; c++)
		tGlyphTextures[c].ReleaseTexture();
	vboGlyphQuads.ReleaseVBO();
	glDeleteVertexArrays(1, &uiVAOGlyphs);
	uiVAOGlyphs = 0;
	bReady = false;
	iLineHeight = 0;
}

// Only the pointer is kept, so the program must outlive its use in print. ReleaseFont leaves it
// set for a later load.
void CFreeTypeFont::SetShaderProgram(CShaderProgram* program)
{
	spProgram = program;
}
