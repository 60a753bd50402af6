// The font against the real context and the real font file: the GL objects
// that loading makes, glyph textures compared with FreeType's own bitmaps,
// text drawn through the lessons' text shaders, and the failures.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "GLTestEnvironment.h"
#include "ExactFloats.h"
#include "FreeTypeFont.h"
#include "TextFrame.h"
#include "TempFolder.h"

namespace {

// Loading and drawing are checked against an independent source: ReferenceGlyphs renders codes 0
// to 127 straight through FreeType, and the tests compare textures, metrics and screen pixels with
// those bitmaps. The tests share one font, fetched through LoadedFont, while the ones about
// release, failed loads and missing setup work on fonts of their own, so they cannot spoil it. The
// drawing tests prepare a blue frame, print into it and read the back buffer. All of them share
// one GL context, so state changed by one test carries over to the next.
const std::string sFontFile = FONT_FILE;

// Module-level objects, as in the lessons: their GL names start at zero.
CFreeTypeFont ftLoaded;       // loaded once at 32, shared by the tests below
CFreeTypeFont ftReleased;     // loaded, then released
CFreeTypeFont ftNeverLoaded;
// Loaded successfully but never given a shader program, so that the program is the one thing print
// lacks.
CFreeTypeFont ftWithoutProgram;
CFreeTypeFont ftFailed[4];    // one for each failure case
CFreeTypeFont ftFailedThenPrinted;

// Loads on first use, so a test works alone or in any order. A failed load is tried again at the
// next call. The check inside is an EXPECT because ASSERT cannot be used in a function that
// returns a value; callers therefore assert bReady themselves before using the font.
CFreeTypeFont& LoadedFont()
{
	if (!ftLoaded.bReady)
	{
		EXPECT_TRUE(ftLoaded.LoadFont(sFontFile, 32));
	}
	return ftLoaded;
}

// FreeType's own rendering of a code at 32 pixels, for comparison.
struct ReferenceGlyph
{
	int w = 0, h = 0;
	std::vector<unsigned char> vBitmap; // top row first, rows w bytes apart
	// FreeType gives these and the advance in 1/64 pixel units; FloorPixels turns them into whole
	// pixels.
	FT_Glyph_Metrics metrics{};
	FT_Pos advanceX = 0;
};

// Index c of the result belongs to character code c. The face is set to the same 32 pixels as
// LoadedFont; another size would make every comparison meaningless.
std::vector<ReferenceGlyph> ReferenceGlyphs()
{
	FT_Library library;
	FT_Face face;
	EXPECT_EQ(FT_Init_FreeType(&library), 0);
	EXPECT_EQ(FT_New_Face(library, sFontFile.c_str(), 0, &face), 0);
	FT_Set_Pixel_Sizes(face, 32, 32);
	std::vector<ReferenceGlyph> glyphs(128);
	for (int c = 0; c < 128; c++)
	{
		EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_RENDER), 0) << c;
		const FT_Bitmap& bitmap = face->glyph->bitmap;
		ReferenceGlyph& g = glyphs[c];
		g.w = (int)bitmap.width;
		g.h = (int)bitmap.rows;
		// The face has a single glyph slot that the next FT_Load_Char overwrites, so the pixels
		// are copied out here. Source rows are pitch bytes apart, which can be more than the
		// width; the copy drops that padding.
		for (int row = 0; row < g.h; row++)
			for (int col = 0; col < g.w; col++)
				g.vBitmap.push_back(bitmap.buffer[row * bitmap.pitch + col]);
		g.metrics = face->glyph->metrics;
		g.advanceX = face->glyph->advance.x;
	}
	FT_Done_Face(face);
	FT_Done_FreeType(library);
	return glyphs;
}

// Rounds towards minus infinity, also below zero: -65 is -1.02 pixels and gives -2, where the
// integer division -65 / 64 would give -1.
int FloorPixels(FT_Pos fixed)
{
	return (int)std::floor(fixed / 64.0);
}

// Leaves the texture bound to the active unit. The bitmap test relies on this for its format query
// and for reading the texels back.
void TextureSize(const CTexture& texture, int& tw, int& th)
{
	glBindTexture(GL_TEXTURE_2D, texture.uiTextureID);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
}

TEST(FontLoad, MakesOneTextureEachForCodes0To127AndOneBufferOf512Vertices)
{
	CFreeTypeFont& ft = LoadedFont();
	ASSERT_TRUE(ft.bReady);
	EXPECT_EQ(ft.iPixelSize, 32);

	std::vector<GLuint> names;
	for (int c = 0; c < 128; c++)
	{
		// A generated name counts as a texture only after it has been bound once, so this shows
		// more than that a name was reserved.
		EXPECT_TRUE(glIsTexture(ft.tGlyphTextures[c].uiTextureID)) << c;
		EXPECT_TRUE(glIsSampler(ft.tGlyphTextures[c].uiSamplerID)) << c;
		names.push_back(ft.tGlyphTextures[c].uiTextureID);
	}
	// std::unique finds only neighbouring duplicates, hence the sort first.
	std::sort(names.begin(), names.end());
	EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "128 distinct textures";
	for (int c = 128; c < 256; c++)
		EXPECT_EQ(ft.tGlyphTextures[c].uiTextureID, 0u) << c;

	ASSERT_TRUE(glIsBuffer(ft.vboGlyphQuads.uiBufferID));
	glBindBuffer(GL_ARRAY_BUFFER, ft.vboGlyphQuads.uiBufferID);
	GLint size = 0;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
	// 128 codes with 4 vertices each make 512 vertices, at 16 bytes each 8192 bytes.
	EXPECT_EQ(size, 512 * 16);

	// The vertex array describes the 16-byte vertices: 2 floats at 0 and at 8.
	glBindVertexArray(ft.uiVAOGlyphs);
	for (int attribute = 0; attribute < 2; attribute++)
	{
		GLint enabled = 0, components = 0, type = 0, stride = 0, buffer = 0;
		void* offset = NULL;
		glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
		glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE, &components);
		glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
		glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
		// The buffer is recorded per attribute when its pointer is set, so the array bound just
		// now does not influence this answer.
		glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
		glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
		EXPECT_EQ(enabled, GL_TRUE) << attribute;
		EXPECT_EQ(components, 2) << attribute;
		EXPECT_EQ(type, GL_FLOAT) << attribute;
		EXPECT_EQ(stride, 16) << attribute;
		EXPECT_EQ((GLuint)buffer, ft.vboGlyphQuads.uiBufferID) << attribute;
		EXPECT_EQ((size_t)offset, (size_t)(attribute * 8)) << attribute;
	}
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(FontLoad, GlyphTexturesHoldFreeTypesBitmapsBottomUp)
{
	CFreeTypeFont& ft = LoadedFont();
	ASSERT_TRUE(ft.bReady);
	const std::vector<ReferenceGlyph> ref = ReferenceGlyphs();
	// The expected line height is the tallest glyph among the 128 codes, each height floored
	// before it is compared.
	int lineHeight = 0;
	for (int c = 0; c < 128; c++)
	{
		const ReferenceGlyph& g = ref[c];
		const CTexture& texture = ft.tGlyphTextures[c];
		int tw = 0, th = 0;
		TextureSize(texture, tw, th);
		EXPECT_EQ(tw, GlyphTextureWidth(g.w)) << c;
		EXPECT_EQ(th, GlyphTextureHeight(g.h)) << c;
		GLint format = 0;
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
		EXPECT_EQ(format, GL_RED) << c;

		// Filled with a value other than 0, so that a padding texel the read-back failed to write
		// does not pass as empty.
		std::vector<unsigned char> texels(tw * th, 0xAB);
		// With the default alignment of 4, rows whose width is not a multiple of 4 would be
		// padded, shifting the texels and writing past the end of the vector.
		glPixelStorei(GL_PACK_ALIGNMENT, 1);
		glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
		int mismatches = 0;
		for (int j = 0; j < th; j++)
			for (int i = 0; i < tw; i++)
			{
				// The texture's row 0 is the bitmap's last row: with g.h = 20, j = 0 reads row 19
				// and j = 19 reads row 0. Texels to the right of the glyph or above it must be 0.
				unsigned char want = (i < g.w && j < g.h) ? g.vBitmap[(g.h - 1 - j) * g.w + i] : 0;
				// The counter moves only on a mismatch, so each code reports at most three texels
				// instead of flooding the log.
				if (texels[j * tw + i] != want && mismatches++ < 3)
					ADD_FAILURE() << "code " << c << " texel " << i << "," << j << ": " << (int)texels[j * tw + i] << ", want " << (int)want;
			}

		GLint value = 0;
		const GLuint sampler = texture.uiSamplerID;
		glGetSamplerParameteriv(sampler, GL_TEXTURE_MAG_FILTER, &value);
		EXPECT_EQ(value, GL_LINEAR) << c;
		glGetSamplerParameteriv(sampler, GL_TEXTURE_MIN_FILTER, &value);
		EXPECT_EQ(value, GL_LINEAR) << c;
		glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_S, &value);
		EXPECT_EQ(value, GL_CLAMP_TO_EDGE) << c;
		glGetSamplerParameteriv(sampler, GL_TEXTURE_WRAP_T, &value);
		EXPECT_EQ(value, GL_CLAMP_TO_EDGE) << c;

		EXPECT_EQ(ft.iAdvance[c], FloorPixels(g.advanceX)) << c;
		// The subtraction comes before the floor. Height 650 and bearing 447 leave 203, which is 3
		// pixels; flooring each first would give 10 - 6 = 4.
		EXPECT_EQ(ft.iBelowBase[c], FloorPixels(g.metrics.height - g.metrics.horiBearingY)) << c;
		EXPECT_EQ(ft.iBearingLeft[c], FloorPixels(g.metrics.horiBearingX)) << c;
		EXPECT_EQ(ft.iBearingTop[c], FloorPixels(g.metrics.horiBearingY)) << c;
		EXPECT_EQ(ft.iGlyphWidth[c], FloorPixels(g.metrics.width)) << c;
		EXPECT_EQ(ft.iGlyphHeight[c], FloorPixels(g.metrics.height)) << c;
		lineHeight = std::max(lineHeight, FloorPixels(g.metrics.height));
	}
	EXPECT_EQ(ft.iLineHeight, lineHeight);
	// The font has descenders: a glyph reaching below the baseline was met.
	EXPECT_GT(ft.iBelowBase[(int)'g'], 0);
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(FontLoad, EachCodesQuadCoversItsTextureFromBelowTheBaseline)
{
	CFreeTypeFont& ft = LoadedFont();
	ASSERT_TRUE(ft.bReady);
	std::vector<float> vertices(512 * 4);
	glBindBuffer(GL_ARRAY_BUFFER, ft.vboGlyphQuads.uiBufferID);
	glGetBufferSubData(GL_ARRAY_BUFFER, 0, 512 * 16, vertices.data());
	for (int c = 0; c < 128; c++)
	{
		int tw = 0, th = 0;
		TextureSize(ft.tGlyphTextures[c], tw, th);
		const float b = (float)ft.iBelowBase[c];
		// Corners run top left, bottom left, top right, bottom right, each as x, y, then texture
		// coordinates. With th = 32 and b = 7 the quad spans y from -7 to 25 around the baseline
		// at 0.
		const float want[16] = {
			0, th - b, 0, 1,
			0, -b, 0, 0,
			(float)tw, th - b, 1, 1,
			(float)tw, -b, 1, 0,
		};
		for (int k = 0; k < 16; k++)
			EXPECT_EXACT_EQ(vertices[c * 16 + k], want[k]) << "code " << c << " vertex " << k / 4 << " component " << k % 4;
	}
}

// Reads a w by h block of the back buffer as RGB.
std::vector<unsigned char> ReadBlock(int x, int y, int w, int h)
{
	std::vector<unsigned char> rgb(w * h * 3);
	// Rows take 3 * w bytes, often not a multiple of 4, and the vector has no room for row
	// padding.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
	return rgb;
}

// Pixel k of a block as red, green, blue, so that a failure shows which
// channel differs.
std::vector<int> PixelRGB(const std::vector<unsigned char>& rgb, size_t k)
{
	return {rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]};
}

const std::vector<int> BLUE = {0, 0, 255};

TEST(FontPrint, DrawsEachGlyphsCoverageAtThePenOverTheScene)
{
	CFreeTypeFont& ft = LoadedFont();
	ASSERT_TRUE(ft.bReady);
	const std::vector<ReferenceGlyph> ref = ReferenceGlyphs();
	PrepareTextFrame(ft);

	// Green text over a blue clear: coverage a gives (0, a, 255 - a).
	struct { int code, x, y, pixelSize; } cases[] = {
		{'H', 100, 300, -1}, {'g', 300, 300, 32}, {'Q', 500, 400, -1},
	};
	// The font was loaded at 32, and the sizes -1 and 32 are held to the same unscaled bitmap, so
	// -1 has to mean the loaded size.
	for (const auto& c : cases)
		ft.print(std::string(1, (char)c.code), c.x, c.y, c.pixelSize);

	EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "print switches blending off again";
	GLint vao = 0;
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
	EXPECT_EQ((GLuint)vao, ft.uiVAOGlyphs);

	for (const auto& c : cases)
	{
		const ReferenceGlyph& g = ref[c.code];
		// An empty glyph would leave nothing but background to compare, and the case would prove
		// nothing.
		ASSERT_GT(g.w * g.h, 0) << (char)c.code;
		// The pen is on the baseline: with y = 300 and 7 pixels below the base, the bitmap's
		// lowest row lands at 293.
		const int left = c.x + ft.iBearingLeft[c.code], bottom = c.y - ft.iBelowBase[c.code];
		// The glyph with a margin of 4 pixels around it.
		const int m = 4, bw = g.w + 2 * m, bh = g.h + 2 * m;
		std::vector<unsigned char> rgb = ReadBlock(left - m, bottom - m, bw, bh);
		int mismatches = 0;
		for (int j = 0; j < bh; j++)
			for (int i = 0; i < bw; i++)
			{
				const int gi = i - m, gj = j - m;
				// Pixels in the margin expect coverage 0, plain blue, so a glyph that is shifted
				// or too large fails as well.
				const int a = (gi >= 0 && gi < g.w && gj >= 0 && gj < g.h) ? g.vBitmap[(g.h - 1 - gj) * g.w + gi] : 0;
				const unsigned char* p = &rgb[(j * bw + i) * 3];
				// Each channel may be off by 3 levels. Coverage 200, for example, expects (0, 200,
				// 55).
				if ((std::abs(p[0] - 0) > 3 || std::abs(p[1] - a) > 3 || std::abs(p[2] - (255 - a)) > 3) && mismatches++ < 3)
					ADD_FAILURE() << (char)c.code << " pixel " << left + gi << "," << bottom + gj << ": " << (int)p[0] << " " << (int)p[1] << " " << (int)p[2] << ", coverage " << a;
			}
		EXPECT_EQ(mismatches, 0) << (char)c.code;
	}
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(FontPrint, SizeZeroDrawsNothingVisible)
{
	CFreeTypeFont& ft = LoadedFont();
	ASSERT_TRUE(ft.bReady);
	PrepareTextFrame(ft);
	ft.print("Hello\nWorld", 100, 300, 0);
	// The block extends to both sides of the pen and below its line, where the second line of text
	// would go.
	std::vector<unsigned char> rgb = ReadBlock(60, 200, 300, 200);
	for (size_t k = 0; k < rgb.size() / 3; k++)
		ASSERT_EQ(PixelRGB(rgb, k), BLUE) << "pixel " << k;
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(FontPrint, WithoutLoadedFontOrProgramMakesNoGLCall)
{
	ASSERT_TRUE(LoadedFont().bReady);
	ASSERT_TRUE(ftWithoutProgram.LoadFont(sFontFile, 32));
	testing::internal::CaptureStderr();
	ftFailedThenPrinted.LoadFont("no/such/font.otf", 32);
	testing::internal::GetCapturedStderr();

	CShaderProgram& sp = TextProgram();
	// These two fonts get a program, so only the missing load can be what stops print.
	ftNeverLoaded.SetShaderProgram(&sp);
	ftFailedThenPrinted.SetShaderProgram(&sp);
	struct { const char* what; CFreeTypeFont* font; } cases[] = {
		{"never loaded", &ftNeverLoaded},
		{"failed load", &ftFailedThenPrinted},
		{"no program set", &ftWithoutProgram},
	};
	GLuint uiSentinelVAO;
	glGenVertexArrays(1, &uiSentinelVAO);
	for (const auto& c : cases)
	{
		PrepareTextFrame(LoadedFont());
		// State that print would change at its first steps.
		glBindVertexArray(uiSentinelVAO);
		glEnable(GL_BLEND);
		glBlendFunc(GL_ONE, GL_ZERO);
		glActiveTexture(GL_TEXTURE3);

		c.font->print("Hello", 100, 300, 32);

		GLint vao = 0, src = 0, unit = 0;
		glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
		glGetIntegerv(GL_BLEND_SRC_RGB, &src);
		glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
		EXPECT_EQ((GLuint)vao, uiSentinelVAO) << c.what;
		EXPECT_TRUE(glIsEnabled(GL_BLEND)) << c.what;
		EXPECT_EQ(src, GL_ONE) << c.what;
		EXPECT_EQ(unit, GL_TEXTURE3) << c.what;
		std::vector<unsigned char> rgb = ReadBlock(90, 280, 200, 60);
		for (size_t k = 0; k < rgb.size() / 3; k++)
			ASSERT_EQ(PixelRGB(rgb, k), BLUE) << c.what << ": pixel " << k << " drawn";
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << c.what;
	}
	// Later tests use the same context, so the altered blending, texture unit and vertex array are
	// put back.
	glDisable(GL_BLEND);
	glActiveTexture(GL_TEXTURE0);
	glBindVertexArray(0);
	glDeleteVertexArrays(1, &uiSentinelVAO);
}

TEST(FontLoad, FailuresWriteTheMessageAndLeaveTheFontNotReady)
{
	TempFolder folder("font_gl_test.");
	ASSERT_TRUE(folder.Made());
	const std::string sNotAFont = folder.File("not_a_font.otf");
	// The temporary stream closes at the end of this statement, so the text is on disk before
	// LoadFont opens the file.
	std::ofstream(sNotAFont) << "This is a text file, not a font.\n";
	struct { const char* what; std::string path; int pixelSize; } cases[] = {
		{"missing file", "data/fonts/NoSuchFont.otf", 32},
		{"not a font", sNotAFont, 32},
		{"pixel size 0", sFontFile, 0},
		{"pixel size -1", sFontFile, -1},
	};
	int k = 0;
	for (const auto& c : cases)
	{
		// Every case has a fresh font, so the zero names checked below cannot be left over from an
		// earlier case.
		CFreeTypeFont& ft = ftFailed[k++];
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		const bool ok = ft.LoadFont(c.path, c.pixelSize);
		const std::string err = testing::internal::GetCapturedStderr();
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_FALSE(ok) << c.what;
		EXPECT_EQ(err, "Could not load font: " + c.path + "\n") << c.what;
		// Standard output is captured too, to show that the message goes to the error stream
		// alone.
		EXPECT_EQ(out, "") << c.what;
		EXPECT_FALSE(ft.bReady) << c.what;
		EXPECT_EQ(ft.uiVAOGlyphs, 0u) << c.what;
		EXPECT_EQ(ft.vboGlyphQuads.uiBufferID, 0u) << c.what;
		EXPECT_EQ(ft.tGlyphTextures[65].uiTextureID, 0u) << c.what;
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << c.what;
	}
}

TEST(FontRelease, DeletesEveryGLObjectOfTheFont)
{
	ASSERT_TRUE(ftReleased.LoadFont(sFontFile, 32));
	// The names are copied before the release, so the checks afterwards do not depend on what
	// ReleaseFont leaves in the fields.
	std::vector<GLuint> textures, samplers;
	for (int c = 0; c < 128; c++)
	{
		textures.push_back(ftReleased.tGlyphTextures[c].uiTextureID);
		samplers.push_back(ftReleased.tGlyphTextures[c].uiSamplerID);
	}
	const GLuint buffer = ftReleased.vboGlyphQuads.uiBufferID, vao = ftReleased.uiVAOGlyphs;
	ftReleased.ReleaseFont();
	for (int c = 0; c < 128; c++)
	{
		EXPECT_FALSE(glIsTexture(textures[c])) << c;
		EXPECT_FALSE(glIsSampler(samplers[c])) << c;
	}
	EXPECT_FALSE(glIsBuffer(buffer));
	EXPECT_FALSE(glIsVertexArray(vao));

	// A font that never loaded has only names 0, and releasing it deletes nothing.
	ftNeverLoaded.ReleaseFont();
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
