// Runs the image generator into a temporary folder and checks what it wrote:
// the files, their format and size, that they match the build's own run byte
// for byte, that each image has the colours of what it shows, and that the
// six sky faces join without seams where the skybox puts them side by side.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace
{

struct SExpected
{
	const char* sPath;
	int iSize;
};

const SExpected expectedImages[] = {
	{"textures/golddiag.jpg", 512}, {"textures/snow.jpg", 256}, {"textures/box.jpg", 512},
	{"textures/crate.jpg", 512}, {"textures/blueice.jpg", 256}, {"textures/ground.jpg", 256},
	{"textures/rust.jpg", 256}, {"textures/sun.jpg", 256}, {"textures/grass.jpg", 256},
	{"textures/metalplate.jpg", 512},
	{"skyboxes/jajlands1/jajlands1_ft.jpg", 512}, {"skyboxes/jajlands1/jajlands1_bk.jpg", 512},
	{"skyboxes/jajlands1/jajlands1_lf.jpg", 512}, {"skyboxes/jajlands1/jajlands1_rt.jpg", 512},
	{"skyboxes/jajlands1/jajlands1_up.jpg", 512}, {"skyboxes/jajlands1/jajlands1_dn.jpg", 512}};

struct SRgb
{
	double r, g, b;
};

// A decoded image; row 0 is FreeImage's first scan line, the bottom of the
// picture, which the texture loader hands to GL as t = 0.
struct SPicture
{
	int iWidth = 0, iHeight = 0;
	std::vector<SRgb> vPixels;
	const SRgb& At(int x, int y) const { return vPixels[size_t(y) * iWidth + x]; }
};

SRgb Mean(const SPicture& p, int iRowFrom, int iRowTo)
{
	SRgb m{0, 0, 0};
	for (int y = iRowFrom; y < iRowTo; y++)
		for (int x = 0; x < p.iWidth; x++)
		{
			m.r += p.At(x, y).r;
			m.g += p.At(x, y).g;
			m.b += p.At(x, y).b;
		}
	double n = double(iRowTo - iRowFrom) * p.iWidth;
	return {m.r / n, m.g / n, m.b / n};
}

SRgb Mean(const SPicture& p)
{
	return Mean(p, 0, p.iHeight);
}

std::string Describe(const SRgb& c)
{
	return "mean (" + std::to_string(int(c.r)) + ", " + std::to_string(int(c.g)) + ", " + std::to_string(int(c.b)) + ")";
}

std::string ReadBytes(const fs::path& p)
{
	std::ifstream in(p, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TexgenOutput : public SharedTempFolderTest<TexgenOutput>
{
public:
	static constexpr const char* sTempPrefix = "texgen_test.";

protected:
	static void SetUpTestSuite()
	{
		SharedTempFolderTest::SetUpTestSuite();
		if (!Folder().Made())
			return;
		pRoot = Folder().Path();
		std::string sCommand = std::string("'") + TEXGEN_EXE + "' '" + pRoot.string() + "'";
		iExitCode = std::system(sCommand.c_str());
		for (const SExpected& e : expectedImages)
		{
			fs::path p = pRoot / e.sPath;
			FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(p.string().c_str(), 0);
			FIBITMAP* dib = fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, p.string().c_str(), 0);
			SLoaded& l = loaded[e.sPath];
			l.fif = fif;
			if (dib == nullptr)
				continue;
			l.iBpp = int(FreeImage_GetBPP(dib));
			l.picture.iWidth = int(FreeImage_GetWidth(dib));
			l.picture.iHeight = int(FreeImage_GetHeight(dib));
			if (l.iBpp == 24)
				for (int y = 0; y < l.picture.iHeight; y++)
				{
					const BYTE* pRow = FreeImage_GetScanLine(dib, y);
					for (int x = 0; x < l.picture.iWidth; x++, pRow += 3)
						l.picture.vPixels.push_back({double(pRow[FI_RGBA_RED]), double(pRow[FI_RGBA_GREEN]), double(pRow[FI_RGBA_BLUE])});
				}
			FreeImage_Unload(dib);
		}
	}

	// The decoded image; fails the test when it did not decode as expected.
	static const SPicture& Picture(const std::string& sPath)
	{
		const SPicture& p = loaded[sPath].picture;
		EXPECT_FALSE(p.vPixels.empty()) << sPath << " did not decode as a 24-bit image";
		return p;
	}

	struct SLoaded
	{
		FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
		int iBpp = 0;
		SPicture picture;
	};
	static fs::path pRoot;
	static int iExitCode;
	static std::map<std::string, SLoaded> loaded;
};

fs::path TexgenOutput::pRoot;
int TexgenOutput::iExitCode = -1;
std::map<std::string, TexgenOutput::SLoaded> TexgenOutput::loaded;

TEST_F(TexgenOutput, WritesEverySixteenImagesAsSquarePowerOfTwoJpegs)
{
	ASSERT_EQ(iExitCode, 0);
	size_t iFiles = 0;
	for (const auto& entry : fs::recursive_directory_iterator(pRoot))
		iFiles += entry.is_regular_file() ? 1 : 0;
	EXPECT_EQ(iFiles, std::size(expectedImages)) << "files other than the sixteen images were written";
	for (const SExpected& e : expectedImages)
	{
		SCOPED_TRACE(e.sPath);
		const SLoaded& l = loaded[e.sPath];
		EXPECT_TRUE(fs::is_regular_file(pRoot / e.sPath));
		EXPECT_EQ(l.fif, FIF_JPEG);
		EXPECT_EQ(l.iBpp, 24);
		EXPECT_EQ(l.picture.iWidth, e.iSize);
		EXPECT_EQ(l.picture.iHeight, e.iSize);
	}
}

// The build ran the generator once already; this run must match it byte for byte.
TEST_F(TexgenOutput, SecondRunWritesTheSameBytes)
{
	for (const SExpected& e : expectedImages)
	{
		std::string sThisRun = ReadBytes(pRoot / e.sPath);
		EXPECT_FALSE(sThisRun.empty()) << e.sPath;
		EXPECT_TRUE(sThisRun == ReadBytes(fs::path(GENERATED_DIR) / e.sPath)) << e.sPath << " differs from the build's run";
	}
}

TEST_F(TexgenOutput, EachImageHasTheColoursOfWhatItShows)
{
	struct SCase
	{
		const char* sPath;
		const char* sLook;
		bool (*fnHolds)(const SRgb&);
	};
	const SCase cases[] = {
		{"textures/golddiag.jpg", "yellow-brown: red over green well over blue",
		 [](const SRgb& c) { return c.r > c.g + 15 && c.g > c.b + 50 && c.r > 150; }},
		{"textures/snow.jpg", "bright, near white, faintly blue",
		 [](const SRgb& c) { return std::min({c.r, c.g, c.b}) > 215 && c.b >= c.r && c.b - c.r < 25; }},
		{"textures/grass.jpg", "green above red and blue",
		 [](const SRgb& c) { return c.g > c.r + 25 && c.g > c.b + 50; }},
		{"textures/blueice.jpg", "blue above green above red",
		 [](const SRgb& c) { return c.b > c.g + 20 && c.g > c.r + 30; }},
		{"textures/sun.jpg", "bright, red well above blue",
		 [](const SRgb& c) { return (c.r + c.g + c.b) / 3 > 160 && c.r > c.b + 120; }},
		{"textures/ground.jpg", "earth brown: red over green over blue, dark",
		 [](const SRgb& c) { return c.r > c.g + 15 && c.g > c.b + 15 && c.r < 160; }},
		{"textures/rust.jpg", "orange-brown: red well over green over blue",
		 [](const SRgb& c) { return c.r > c.g + 40 && c.g > c.b + 15; }},
		{"textures/metalplate.jpg", "grey: channels close together, mid bright",
		 [](const SRgb& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 15 && c.g > 90 && c.g < 190; }},
		{"textures/box.jpg", "light wood: red over green over blue",
		 [](const SRgb& c) { return c.r > c.g + 20 && c.g > c.b + 30 && c.r > 160; }},
		{"textures/crate.jpg", "dark reddish wood",
		 [](const SRgb& c) { return c.r > c.g + 30 && c.g > c.b + 10 && c.r < 150; }},
		{"skyboxes/jajlands1/jajlands1_up.jpg", "sky: blue well above red",
		 [](const SRgb& c) { return c.b > c.r + 50 && c.b > 170; }},
		{"skyboxes/jajlands1/jajlands1_dn.jpg", "ground: green and red above blue",
		 [](const SRgb& c) { return c.g > c.b + 25 && c.r > c.b + 10; }},
	};
	for (const SCase& k : cases)
	{
		SRgb m = Mean(Picture(k.sPath));
		EXPECT_TRUE(k.fnHolds(m)) << k.sPath << " should look " << k.sLook << ", has " << Describe(m);
	}
}

// The horizon runs straight across the middle of the four side faces: the
// rows below are land, the rows well above it sky, on every side.
TEST_F(TexgenOutput, SideFacesShowLandBelowTheMiddleAndSkyAbove)
{
	for (const char* sSide : {"ft", "bk", "lf", "rt"})
	{
		std::string sPath = std::string("skyboxes/jajlands1/jajlands1_") + sSide + ".jpg";
		const SPicture& p = Picture(sPath);
		for (int y = 0; y < p.iHeight; y++)
		{
			double t = (y + 0.5) / p.iHeight;
			SRgb m = Mean(p, y, y + 1);
			if (t < 0.49)
			{
				ASSERT_LT(m.b, m.g) << sPath << ": row at t = " << t << " should be land, has " << Describe(m);
			}
			else if (t > 0.65)
			{
				ASSERT_GT(m.b, m.r + 20) << sPath << ": row at t = " << t << " should be sky, has " << Describe(m);
			}
		}
	}
}

// The skybox cube (half size 1): strip vertices 1 to 4 of each face, which
// carry texture coordinates (0, 1), (0, 0), (1, 1), (1, 0).
struct SFace
{
	const char* sSuffix;
	std::array<std::array<double, 3>, 4> vStrip;
};
const SFace skyFaces[6] = {
	{"ft", {{{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1}}}},
	{"bk", {{{-1, 1, -1}, {-1, -1, -1}, {1, 1, -1}, {1, -1, -1}}}},
	{"lf", {{{-1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {-1, -1, -1}}}},
	{"rt", {{{1, 1, -1}, {1, -1, -1}, {1, 1, 1}, {1, -1, 1}}}},
	{"up", {{{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}}},
	{"dn", {{{1, -1, -1}, {-1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}}};

using Vec3 = std::array<double, 3>;

Vec3 FacePoint(const SFace& f, double s, double t)
{
	Vec3 p;
	for (int k = 0; k < 3; k++)
		p[k] = f.vStrip[1][k] + s * (f.vStrip[3][k] - f.vStrip[1][k]) + t * (f.vStrip[0][k] - f.vStrip[1][k]);
	return p;
}

bool OnFace(const SFace& f, const Vec3& p)
{
	for (int k = 0; k < 3; k++)
		if (f.vStrip[0][k] == f.vStrip[1][k] && f.vStrip[0][k] == f.vStrip[2][k] && std::abs(p[k] - f.vStrip[0][k]) < 1e-9)
			return true;
	return false;
}

void FaceCoordinates(const SFace& f, const Vec3& p, double& s, double& t)
{
	s = t = 0;
	for (int k = 0; k < 3; k++)
	{
		s += (p[k] - f.vStrip[1][k]) * (f.vStrip[3][k] - f.vStrip[1][k]) / 4.0;
		t += (p[k] - f.vStrip[1][k]) * (f.vStrip[0][k] - f.vStrip[1][k]) / 4.0;
	}
}

// Walks every edge texel of every face, finds the texel of the face across
// that edge which touches the same point of the cube, and compares the two.
TEST_F(TexgenOutput, SkyFacesMeetWithoutSeams)
{
	struct SSeam
	{
		double fSum = 0, fMax = 0;
		int iCount = 0, iOver = 0;
	};
	std::map<std::string, SSeam> seams;
	for (const SFace& a : skyFaces)
	{
		const SPicture& pa = Picture(std::string("skyboxes/jajlands1/jajlands1_") + a.sSuffix + ".jpg");
		ASSERT_FALSE(pa.vPixels.empty());
		const int n = pa.iWidth;
		for (int iEdge = 0; iEdge < 4; iEdge++)
			for (int i = 1; i < n - 1; i++)
			{
				// The texel beside the edge, and the point of the edge it touches.
				int x = iEdge == 0 ? 0 : iEdge == 1 ? n - 1 : i;
				int y = iEdge == 2 ? 0 : iEdge == 3 ? n - 1 : i;
				double s = iEdge < 2 ? double(iEdge) : (x + 0.5) / n;
				double t = iEdge >= 2 ? double(iEdge - 2) : (y + 0.5) / n;
				Vec3 p = FacePoint(a, s, t);
				const SFace* pb = nullptr;
				for (const SFace& b : skyFaces)
					if (&b != &a && OnFace(b, p))
						pb = &b;
				ASSERT_NE(pb, nullptr) << a.sSuffix << " edge " << iEdge;
				const SPicture& pbPicture = Picture(std::string("skyboxes/jajlands1/jajlands1_") + pb->sSuffix + ".jpg");
				double sb, tb;
				FaceCoordinates(*pb, p, sb, tb);
				int xb = std::clamp(int(sb * n), 0, n - 1), yb = std::clamp(int(tb * n), 0, n - 1);
				const SRgb& ca = pa.At(x, y);
				const SRgb& cb = pbPicture.At(xb, yb);
				double d = std::max({std::abs(ca.r - cb.r), std::abs(ca.g - cb.g), std::abs(ca.b - cb.b)});
				SSeam& seam = seams[std::string(a.sSuffix) + "-" + pb->sSuffix];
				seam.fSum += d;
				seam.fMax = std::max(seam.fMax, d);
				seam.iCount++;
				seam.iOver += d > 12 ? 1 : 0;
			}
	}
	// Each of the twelve edges is walked once from either side.
	EXPECT_EQ(seams.size(), 24u);
	for (const auto& [sPair, seam] : seams)
	{
		// JPEG blurs a few levels; texels across an edge lie a texel apart.
		EXPECT_LT(seam.fSum / seam.iCount, 4.0) << sPair << ": mean difference along the shared edge";
		EXPECT_LE(seam.iOver, seam.iCount / 100) << sPair << ": texels more than 12 levels apart (largest " << seam.fMax << ")";
	}
}

} // namespace
