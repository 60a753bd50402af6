// The font's layout arithmetic: glyph texture sizes and texel placement,
// the 26.6 metric shift, the quad corners and the pen walk of print.
#include <gtest/gtest.h>

#include "FreeTypeFont.h"

namespace {

TEST(GlyphTexture, SizesArePowersOfTwoWithRowsOfAtLeastFourTexels)
{
	struct { int w, h, tw, th; } cases[] = {
		{0, 0, 4, 1}, {1, 2, 4, 2}, {4, 1, 4, 1}, {5, 3, 8, 4}, {13, 17, 16, 32}, {2, 5, 4, 8},
		{8, 16, 8, 16}, {9, 33, 16, 64},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(GlyphTextureWidth(c.w), c.tw) << c.w << " by " << c.h;
		EXPECT_EQ(GlyphTextureHeight(c.h), c.th) << c.w << " by " << c.h;
	}
}

TEST(GlyphTexture, BitmapFillsBottomLeftCornerBottomRowFirst)
{
	// 5 by 3 bitmap, rows 5 bytes apart (not the texture's 8), top row first.
	const unsigned char bitmap[15] = {
		1, 2, 3, 4, 5,      // top
		6, 7, 8, 9, 10,
		11, 12, 13, 14, 15, // bottom
	};
	std::vector<unsigned char> texels = GlyphTexels(bitmap, 5, 3, 8, 4);
	const unsigned char expected[32] = {
		11, 12, 13, 14, 15, 0, 0, 0, // texel row 0: the bitmap's bottom row
		6, 7, 8, 9, 10, 0, 0, 0,
		1, 2, 3, 4, 5, 0, 0, 0,
		0, 0, 0, 0, 0, 0, 0, 0,      // above the glyph
	};
	ASSERT_EQ(texels.size(), 32u);
	for (int k = 0; k < 32; k++)
		EXPECT_EQ(texels[k], expected[k]) << "texel " << k % 8 << ", " << k / 8;
}

TEST(GlyphTexture, EmptyBitmapReadsNothingAndGivesZeroTexels)
{
	std::vector<unsigned char> texels = GlyphTexels(nullptr, 0, 0, 4, 1);
	EXPECT_EQ(texels, std::vector<unsigned char>(4, 0));
}

TEST(GlyphMetrics, ShiftRoundsTowardsMinusInfinity)
{
	struct { FT_Pos fixed; int pixels; } cases[] = {
		{-70, -2}, {70, 1}, {-64, -1}, {64, 1}, {-1, -1}, {63, 0}, {0, 0}, {1216, 19},
	};
	for (const auto& c : cases)
		EXPECT_EQ(FixedToPixels(c.fixed), c.pixels) << c.fixed << "/64";
}

TEST(GlyphQuad, CoversTheTextureFromBelowBaseUp)
{
	struct { int tw, th, belowBase; float v[16]; } cases[] = {
		{8, 16, 3, {0, 13, 0, 1, 0, -3, 0, 0, 8, 13, 1, 1, 8, -3, 1, 0}},
		// A mark above the baseline: negative below-base, quad starts above it.
		{4, 4, -10, {0, 14, 0, 1, 0, 10, 0, 0, 4, 14, 1, 1, 4, 10, 1, 0}},
	};
	for (const auto& c : cases)
	{
		float v[16];
		GlyphQuad(c.tw, c.th, c.belowBase, v);
		for (int k = 0; k < 16; k++)
			EXPECT_EQ(v[k], c.v[k]) << "vertex " << k / 4 << " component " << k % 4 << ", below base " << c.belowBase;
	}
}

// Metrics of a few glyphs, the rest zero.
struct Metrics
{
	int iAdvance[256] = {};
	int iBearingLeft[256] = {};
	Metrics()
	{
		Set('a', 2, 18);
		Set('b', 0, 10);
		Set('c', -3, 12);
		Set(' ', 1, 9);
	}
	void Set(int code, int bearing, int advance)
	{
		iBearingLeft[code] = bearing;
		iAdvance[code] = advance;
	}
};

std::string Describe(const std::vector<CGlyphPlacement>& glyphs)
{
	std::string s;
	for (const CGlyphPlacement& g : glyphs)
		s += std::string(1, (char)g.iCode) + "@" + std::to_string(g.iPenX) + "," + std::to_string(g.iPenY) + " ";
	return s;
}

TEST(TextLayout, PenWalk)
{
	const Metrics m;
	const int lineHeight = 40, loaded = 32;
	struct { const char* what; std::string text; int pixelSize; std::string glyphs; } cases[] = {
		// At the loaded size the pen moves by the advance exactly.
		{"loaded size", "ab", 32, "a@102,200 b@118,200 "},
		{"-1 is the loaded size", "ab", ResolvePixelSize(-1, loaded), "a@102,200 b@118,200 "},
		// 24 of 32: bearing 2 moves 1, then (18 - 2) * 0.75 moves 12, so 13 where 13.5 was.
		{"scaled steps truncate apart", "ab", 24, "a@101,200 b@113,200 "},
		{"negative bearing truncates towards zero", "c", 24, "c@98,200 "},
		{"newline returns to x without bearing", "a\nb", 24, "a@101,200 b@100,170 "},
		{"two newlines step twice and draw nothing", "\n\nb", 24, "b@100,140 "},
		{"only newlines", "\n\n", 24, ""},
		// The space is not drawn; its bearing (1 * 0.75 -> 0) and rest (8 * 0.75 -> 6) move the pen.
		{"space moves and draws nothing", "a b", 24, "a@101,200 b@119,200 "},
		{"space at the loaded size", " b", 32, "b@109,200 "},
		{"size 0 never moves the pen", "ab\nc", 0, "a@100,200 b@100,200 c@100,200 "},
		{"bytes 128 to 255 are skipped", "a\xC3\xA9\xFF" "b", 32, "a@102,200 b@118,200 "},
		{"empty text", "", 24, ""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Describe(LayoutText(c.text, 100, 200, c.pixelSize, loaded, lineHeight, m.iAdvance, m.iBearingLeft)), c.glyphs) << c.what;
}

TEST(TextLayout, ResolvePixelSizeKeepsExplicitSizes)
{
	EXPECT_EQ(ResolvePixelSize(-1, 32), 32);
	EXPECT_EQ(ResolvePixelSize(0, 32), 0);
	EXPECT_EQ(ResolvePixelSize(24, 32), 24);
}

} // namespace
