// The texture loader, the sampler state and the binding, against the real
// context. The images are written here with FreeImage into a fresh folder.
#include <cstdlib>
#include <sstream>
#include <vector>

#include <FreeImage.h>
#include <unistd.h>

#include "GLTestEnvironment.h"
#include "TempFolder.h"
#include "Texture.h"

namespace {

// Each test makes a texture through CTexture, reads it back from GL and compares it with values
// computed here. In the file-based tests a bitmap goes from MakeImage through Save to Load, and
// the same colour formulas that filled it later judge the texels. The TextureObject tests skip the
// files and start from a tiny texture built from memory. The read-back helpers bind the texture to
// the active unit and leave it bound, which a later query may rely on. Both fixtures end by
// checking that GL has no pending error.
struct RGB
{
	unsigned char r, g, b;
	bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const RGB& c)
{
	return os << "(" << (int)c.r << ", " << (int)c.g << ", " << (int)c.b << ")";
}

// A picture as rows from the bottom up, each pixel's colour given by its
// column and row, so that a flipped, shifted or skewed row shows.
RGB Colour(int x, int y)
{
	// The values fit a byte up to column 6 and row 2 (250 and 200). The 8 by 4 mipmap image goes
	// beyond that and wraps, 290 becoming 34, which does no harm because that test compares no
	// pixels.
	return {(unsigned char)(40 * x + 10), (unsigned char)(90 * y + 20), (unsigned char)(15 * (x + y) + 5)};
}

const RGB palette4[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const RGB palette1[2] = {{0, 0, 0}, {255, 255, 255}};

enum class Kind { Bits24, Grey8, Bits32, Bits16_565, Grey16, Palette4, Palette1 };

// The colour the texture must hold at (x, y) for each kind of image.
RGB Expected(Kind kind, int x, int y)
{
	switch (kind)
	{
	case Kind::Palette4: return palette4[(x + y) % 4];
	case Kind::Palette1: return palette1[(x + y) % 2];
	case Kind::Bits16_565:
	{
		// 5, 6 and 5 bits, scaled back to 0 to 255.
		RGB c = Colour(x, y);
		// Pixel (1, 0) is (50, 20, 20): the shifts leave 6, 5 and 2, which scale back to (49, 20,
		// 16). The divisions truncate and the test compares exactly, so a conversion that rounds
		// would fail.
		unsigned r = c.r >> 3, g = c.g >> 2, b = c.b >> 3;
		return {(unsigned char)(r * 255 / 31), (unsigned char)(g * 255 / 63), (unsigned char)(b * 255 / 31)};
	}
	case Kind::Grey8:
	case Kind::Grey16:
	{
		// At (5, 2) of the 6 by 3 image the sum is 257 and wraps to 1. MakeImage stores this same
		// result, so file and expectation still agree.
		unsigned char v = (unsigned char)(30 * x + 50 * y + 7);
		return {v, v, v};
	}
	default: return Colour(x, y);
	}
}

FIBITMAP* MakeImage(Kind kind, int w, int h)
{
	FIBITMAP* dib = NULL;
	switch (kind)
	{
	case Kind::Bits24: dib = FreeImage_Allocate(w, h, 24); break;
	case Kind::Bits32: dib = FreeImage_Allocate(w, h, 32); break;
	case Kind::Grey8: dib = FreeImage_Allocate(w, h, 8); break;
	// The masks must match the packing further down, which puts red at bit 11, green at bit 5 and
	// blue at bit 0.
	case Kind::Bits16_565: dib = FreeImage_Allocate(w, h, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK); break;
	case Kind::Grey16: dib = FreeImage_AllocateT(FIT_UINT16, w, h); break;
	case Kind::Palette4: dib = FreeImage_Allocate(w, h, 4); break;
	case Kind::Palette1: dib = FreeImage_Allocate(w, h, 1); break;
	}
	// Only the palette kinds below may use this pointer; FreeImage returns NULL for a bitmap
	// without a palette.
	RGBQUAD* pal = FreeImage_GetPalette(dib);
	// An identity ramp makes each stored index equal to its grey level.
	if (kind == Kind::Grey8)
		for (int i = 0; i < 256; i++)
			pal[i] = {(BYTE)i, (BYTE)i, (BYTE)i, 0};
	// RGBQUAD holds blue first, so the members are given in reverse order. Four entries are enough
	// because the indices are taken modulo 4.
	if (kind == Kind::Palette4)
		for (int i = 0; i < 4; i++)
			pal[i] = {palette4[i].b, palette4[i].g, palette4[i].r, 0};
	if (kind == Kind::Palette1)
		for (int i = 0; i < 2; i++)
			pal[i] = {palette1[i].b, palette1[i].g, palette1[i].r, 0};

	for (int y = 0; y < h; y++)
	{
		BYTE* line = FreeImage_GetScanLine(dib, y); // row 0 is the bottom
		for (int x = 0; x < w; x++)
		{
			RGB c = Colour(x, y);
			RGB e = Expected(kind, x, y);
			switch (kind)
			{
			case Kind::Bits24:
				// The FI_RGBA constants are byte offsets within a pixel and depend on the
				// platform's channel order, so they must not be replaced by 0, 1 and 2.
				line[3 * x + FI_RGBA_RED] = c.r; line[3 * x + FI_RGBA_GREEN] = c.g; line[3 * x + FI_RGBA_BLUE] = c.b;
				break;
			case Kind::Bits32:
				line[4 * x + FI_RGBA_RED] = c.r; line[4 * x + FI_RGBA_GREEN] = c.g; line[4 * x + FI_RGBA_BLUE] = c.b;
				// Alpha runs from 0 in column 0 to 180 in column 3, so blending would visibly
				// change the colours.
				line[4 * x + FI_RGBA_ALPHA] = (BYTE)(x * 60); // dropped, not blended
				break;
			case Kind::Grey8: line[x] = e.r; break;
			// Multiplying by 257 repeats the byte in both halves, 7 becoming 0x0707, so keeping
			// the high byte gives back exactly 7.
			case Kind::Grey16: ((unsigned short*)line)[x] = (unsigned short)(e.r * 257); break;
			case Kind::Bits16_565:
				((unsigned short*)line)[x] = (unsigned short)(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
				break;
			// Several pixels share a byte at this depth, so the index is set through FreeImage
			// instead of through the line pointer.
			case Kind::Palette4: { BYTE idx = (x + y) % 4; FreeImage_SetPixelIndex(dib, x, y, &idx); break; }
			case Kind::Palette1: { BYTE idx = (x + y) % 2; FreeImage_SetPixelIndex(dib, x, y, &idx); break; }
			}
		}
	}
	return dib;
}

struct Captured
{
	bool bResult;
	std::string sErr;
};

// Runs the loader with std::cerr redirected into a string. The old buffer has to be put back
// before err goes out of scope, or std::cerr would keep pointing at a destroyed buffer.
Captured Load(CTexture& t, const std::string& path, bool bMipmaps = false)
{
	std::ostringstream err;
	std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
	bool b = t.LoadTexture2D(path, bMipmaps);
	std::cerr.rdbuf(old);
	return {b, err.str()};
}

// A level that does not exist reports a width of 0, while -1 means that the query wrote nothing.
// The texture stays bound afterwards.
GLint LevelParameter(GLuint uiTexture, int level, GLenum parameter)
{
	glBindTexture(GL_TEXTURE_2D, uiTexture);
	GLint v = -1;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &v);
	return v;
}

// Level 0 read back as RGB, rows from t = 0 up.
std::vector<RGB> TexturePixels(GLuint uiTexture, int w, int h)
{
	std::vector<RGB> v(w * h);
	glBindTexture(GL_TEXTURE_2D, uiTexture);
	// Rows must be packed tightly to match v. With the default alignment of 4, a row of five RGB
	// pixels would take 16 bytes instead of 15, shifting the later rows and running past the end
	// of the vector.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, v.data());
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	return v;
}

// Reads one byte per texel for one-channel textures; read as RGB, they would give 0 for green and
// blue and never match a grey.
std::vector<unsigned char> TextureRed(GLuint uiTexture, int w, int h)
{
	std::vector<unsigned char> v(w * h);
	glBindTexture(GL_TEXTURE_2D, uiTexture);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, v.data());
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	return v;
}

GLint SamplerParameter(GLuint uiSampler, GLenum parameter)
{
	GLint v = -1;
	glGetSamplerParameteriv(uiSampler, parameter, &v);
	return v;
}

class TextureLoader : public SharedTempFolderTest<TextureLoader>
{
public:
	static constexpr const char* sTempPrefix = "texture_gl_test.";

protected:
	// Takes over the bitmap and unloads it, so the caller must not use dib afterwards. A failed
	// save is recorded but the path is still returned.
	static std::string Save(FIBITMAP* dib, FREE_IMAGE_FORMAT fif, const std::string& name, int flags = 0)
	{
		std::string path = Folder().File(name);
		EXPECT_TRUE(FreeImage_Save(fif, dib, path.c_str(), flags)) << path;
		FreeImage_Unload(dib);
		return path;
	}
	void TearDown() override
	{
		// Failed loads are covered too: they may not leave a GL error behind.
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	}
};

// Only the 8-bit grey file may become a one-channel texture. The 16-bit grey and the palette
// images must arrive as full RGB.
TEST_F(TextureLoader, ImagesBecomeTexturesWithTheirPixelsAsTheFileHoldsThem)
{
	// Widths that are not multiples of four pad each scan line, in FreeImage
	// as in GL's default unpack alignment.
	struct Case { const char* sName; Kind kind; FREE_IMAGE_FORMAT fif; int w, h; unsigned bpp; bool bOneChannel; } cases[] = {
		{"rgb24_w5.bmp", Kind::Bits24, FIF_BMP, 5, 3, 24, false},
		{"grey8_w6.png", Kind::Grey8, FIF_PNG, 6, 3, 8, true},
		{"rgba32.png", Kind::Bits32, FIF_PNG, 4, 3, 32, false},
		{"rgb565.bmp", Kind::Bits16_565, FIF_BMP, 5, 2, 16, false},
		{"grey16.png", Kind::Grey16, FIF_PNG, 3, 3, 16, false},
		{"pal4_w3.bmp", Kind::Palette4, FIF_BMP, 3, 3, 4, false},
		{"pal1_w7.png", Kind::Palette1, FIF_PNG, 7, 2, 1, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.sName);
		FIBITMAP* dib = MakeImage(c.kind, c.w, c.h);
		std::string path = Save(dib, c.fif, c.sName);
		// Reading the file back proves that saving did not change the bit depth; otherwise a case
		// could pass without exercising the format it is meant for.
		FIBITMAP* reread = FreeImage_Load(c.fif, path.c_str(), 0);
		ASSERT_NE(reread, nullptr);
		EXPECT_EQ(FreeImage_GetBPP(reread), c.bpp) << "the file keeps its bit depth";
		FreeImage_Unload(reread);

		CTexture t;
		Captured r = Load(t, path);
		ASSERT_TRUE(r.bResult);
		EXPECT_EQ(r.sErr, "");
		EXPECT_EQ(t.sFilePath, path);
		EXPECT_TRUE(glIsTexture(t.uiTextureID));
		EXPECT_TRUE(glIsSampler(t.uiSamplerID));
		EXPECT_EQ(LevelParameter(t.uiTextureID, 0, GL_TEXTURE_WIDTH), c.w);
		EXPECT_EQ(LevelParameter(t.uiTextureID, 0, GL_TEXTURE_HEIGHT), c.h);
		// A green size of 0 marks a texture that stores no green channel.
		EXPECT_EQ(LevelParameter(t.uiTextureID, 0, GL_TEXTURE_GREEN_SIZE) == 0, c.bOneChannel);

		if (c.bOneChannel)
		{
			std::vector<unsigned char> red = TextureRed(t.uiTextureID, c.w, c.h);
			for (int y = 0; y < c.h; y++)
				for (int x = 0; x < c.w; x++)
					EXPECT_EQ(red[y * c.w + x], Expected(c.kind, x, y).r) << "at " << x << ", " << y;
		}
		else
		{
			std::vector<RGB> px = TexturePixels(t.uiTextureID, c.w, c.h);
			for (int y = 0; y < c.h; y++)
				for (int x = 0; x < c.w; x++)
					EXPECT_EQ(px[y * c.w + x], Expected(c.kind, x, y)) << "at " << x << ", " << y;
		}
		t.ReleaseTexture();
	}
}

TEST_F(TextureLoader, FindsTheTypeByContentElseByNameAndReportsWhatItCannotRead)
{
	// A uniform JPEG decodes to its colour within a level or two.
	FIBITMAP* dib = FreeImage_Allocate(16, 8, 24);
	RGBQUAD q = {50, 100, 200, 0}; // blue, green, red
	FreeImage_FillBackground(dib, &q);
	std::string sJpegAsPng = Save(dib, FIF_JPEG, "photo.png", JPEG_QUALITYSUPERB);
	std::string sMissingJpg = Folder().File("missing.jpg");
	std::string sMissingUnknown = Folder().File("missing.xyz");
	std::string sUnknownContent = Folder().File("notes.xyz");
	FILE* f = fopen(sUnknownContent.c_str(), "w");
	ASSERT_NE(f, nullptr);
	fputs("not an image\n", f);
	fclose(f);
	std::string sBrokenJpg = Folder().File("broken.jpg");
	f = fopen(sBrokenJpg.c_str(), "w");
	ASSERT_NE(f, nullptr);
	fputs("not an image either\n", f);
	fclose(f);

	struct Case { std::string sPath; bool bResult; std::string sErr; } cases[] = {
		{sJpegAsPng, true, ""},
		{sMissingJpg, false, "Failed to load texture file: " + sMissingJpg + "\n"},
		{sBrokenJpg, false, "Failed to load texture file: " + sBrokenJpg + "\n"},
		{sMissingUnknown, false, ""},
		{sUnknownContent, false, ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.sPath);
		// Static storage is zeroed before construction, so the IDs checked after a failed load
		// start at 0. The array needs an element for every case, since it is indexed by the case's
		// position.
		static CTexture tFresh[5]; // module-level like the scenes' textures
		CTexture& t = tFresh[&c - cases];
		Captured r = Load(t, c.sPath);
		EXPECT_EQ(r.bResult, c.bResult);
		EXPECT_EQ(r.sErr, c.sErr);
		if (!c.bResult)
		{
			EXPECT_EQ(t.uiTextureID, 0u) << "no GL object for a failed load";
			EXPECT_EQ(t.uiSamplerID, 0u);
			EXPECT_EQ(t.sFilePath, "");
			continue;
		}
		EXPECT_EQ(LevelParameter(t.uiTextureID, 0, GL_TEXTURE_WIDTH), 16);
		EXPECT_EQ(LevelParameter(t.uiTextureID, 0, GL_TEXTURE_HEIGHT), 8);
		for (const RGB& p : TexturePixels(t.uiTextureID, 16, 8))
		{
			// Red and blue lie far apart, so swapped channels would miss the tolerance.
			EXPECT_NEAR(p.r, 200, 3);
			EXPECT_NEAR(p.g, 100, 3);
			EXPECT_NEAR(p.b, 50, 3);
		}
		t.ReleaseTexture();
	}
}

TEST_F(TextureLoader, MipmapsAreMadeOnlyWhenAskedFor)
{
	std::string path = Save(MakeImage(Kind::Bits24, 8, 4), FIF_BMP, "mip.bmp");
	for (bool bMipmaps : {true, false})
	{
		SCOPED_TRACE(bMipmaps);
		CTexture t;
		ASSERT_TRUE(Load(t, path, bMipmaps).bResult);
		EXPECT_EQ(t.bHasMipmaps, bMipmaps);
		// The chain for 8 by 4 is 8x4, 4x2, 2x1, 1x1, so level 3 is its last and has width 1.
		EXPECT_EQ(LevelParameter(t.uiTextureID, 3, GL_TEXTURE_WIDTH), bMipmaps ? 1 : 0);
		GLint iMin = 0;
		// This reads the texture that LevelParameter has just left bound, so the order of the two
		// matters.
		glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &iMin);
		EXPECT_EQ(iMin, bMipmaps ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR) << "the texture's own filter";
		t.ReleaseTexture();
		// This holds whether the release keeps the old name or resets it to 0, as GL counts
		// neither as a texture.
		EXPECT_FALSE(glIsTexture(t.uiTextureID));
		EXPECT_FALSE(glIsSampler(t.uiSamplerID));
	}
}

class TextureObject : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// An RGB pixel takes 3 bytes and GL's default unpack alignment starts the next row at byte
		// 4, so the fourth byte of each row is padding.
		unsigned char bData[8] = {1, 2, 3, 0, 4, 5, 6, 0}; // two rows of one pixel
		t.CreateFromData(bData, 1, 2, GL_RGB, false);
	}
	void TearDown() override
	{
		t.ReleaseTexture();
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	}
	CTexture t;
};

TEST_F(TextureObject, CreatedFromDataHasNoPathAndAFreshSampler)
{
	EXPECT_EQ(t.sFilePath, "");
	EXPECT_FALSE(t.bHasMipmaps);
	std::vector<RGB> px = TexturePixels(t.uiTextureID, 1, 2);
	EXPECT_EQ(px[0], (RGB{1, 2, 3})) << "first row given is t = 0";
	EXPECT_EQ(px[1], (RGB{4, 5, 6})) << "second row starts on the next 4-byte boundary";
	EXPECT_TRUE(glIsSampler(t.uiSamplerID));
	// This filter needs mipmaps, which the texture lacks, so the pair is incomplete for sampling
	// until SetFiltering picks another one.
	EXPECT_EQ(SamplerParameter(t.uiSamplerID, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR) << "GL's default";
}

TEST_F(TextureObject, SetFilteringSetsTheTablesFiltersAndStoresAnyValue)
{
	// The cases share one sampler and depend on their order: the last three expect the GL filters
	// left by the MinTrilinear case. The getters still return the rejected numbers, so after 7, 9
	// the magnification filter reads 7 while GL keeps GL_NEAREST.
	struct Case { int iMag, iMin; GLint iGLMag, iGLMin; } cases[] = {
		{MagNearest, MinNearest, GL_NEAREST, GL_NEAREST},
		{MagBilinear, MinBilinear, GL_LINEAR, GL_LINEAR},
		{MagNearest, MinNearestOnClosestMipmap, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
		{MagBilinear, MinBilinearOnClosestMipmap, GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
		{MagNearest, MinTrilinear, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
		// Out of range, or each in the other's place: nothing changes.
		{7, 9, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
		{MinBilinear, MagBilinear, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
		{-1, 1, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.iMag << ", " << c.iMin);
		t.SetFiltering(c.iMag, c.iMin);
		EXPECT_EQ(SamplerParameter(t.uiSamplerID, GL_TEXTURE_MAG_FILTER), c.iGLMag);
		EXPECT_EQ(SamplerParameter(t.uiSamplerID, GL_TEXTURE_MIN_FILTER), c.iGLMin);
		EXPECT_EQ(t.GetMagnificationFilter(), c.iMag);
		EXPECT_EQ(t.GetMinificationFilter(), c.iMin);
	}
	t.SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	EXPECT_EQ(SamplerParameter(t.uiSamplerID, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
	// The other axis keeps GL's default, so only the named parameter was changed.
	EXPECT_EQ(SamplerParameter(t.uiSamplerID, GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(TextureObject, BindTextureBindsTextureAndSamplerToTheUnitAndLeavesItActive)
{
	t.BindTexture(2);
	GLint v = -1;
	glGetIntegerv(GL_ACTIVE_TEXTURE, &v);
	EXPECT_EQ(v, GL_TEXTURE2);
	// Both binding queries answer for the active unit, so they describe unit 2 only because the
	// check above found it active.
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &v);
	EXPECT_EQ((GLuint)v, t.uiTextureID);
	glGetIntegerv(GL_SAMPLER_BINDING, &v);
	EXPECT_EQ((GLuint)v, t.uiSamplerID);

	// Unit 0 is made active again for later code that binds without choosing a unit, and the
	// sampler is taken off unit 2, where it would override the filters of textures bound there.
	glActiveTexture(GL_TEXTURE0);
	glBindSampler(2, 0);
}

} // namespace
