// Releases that come twice, or after the scene has made new objects. This
// program runs with Mesa's force_gl_names_reuse, so every freed name is
// handed out again at once: a release that kept its names would delete the
// scene's objects the second time.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FreeTypeFont.h"
#include "GLTestEnvironment.h"
#include "SceneObjects.h"
#include "TextFrame.h"
#include "Shaders.h"
#include "Skybox.h"
#include "Texture.h"
#include "VertexBufferObject.h"

namespace {

const std::string sFontFile = FONT_FILE;
const std::string sShaderDir = SHADER_DIR;
const std::string sImageDir = GENERATED_DIR;

// Module-level, as in the lessons.
CTexture tTexture;
CVertexBufferObject vboBuffer;
CFreeTypeFont ftFont;
CFreeTypeFont ftSmall, ftResized;
CSkybox sbSkybox;
CShader shShaders[2];
CShaderProgram spProgram;

struct Named
{
	const char* sKind; // as CSceneObjects names its kinds
	GLuint uiName;
};

// Mesa reuses the names of the objects that contexts may share; vertex
// arrays are the context's own and get new names however it is set. Their
// names going back to 0 is what a release shows for them.
TEST(NameReuse, AFreedNameOfEveryKindComesBackAtOnce)
{
	struct
	{
		const char* sKind;
		GLuint (*fnMake)();
		void (*fnFree)(GLuint);
	} kinds[] = {
		{"texture", [] { GLuint n; glGenTextures(1, &n); return n; }, [](GLuint n) { glDeleteTextures(1, &n); }},
		{"sampler", [] { GLuint n; glGenSamplers(1, &n); return n; }, [](GLuint n) { glDeleteSamplers(1, &n); }},
		{"buffer", [] { GLuint n; glGenBuffers(1, &n); return n; }, [](GLuint n) { glDeleteBuffers(1, &n); }},
		{"shader", [] { return glCreateShader(GL_VERTEX_SHADER); }, [](GLuint n) { glDeleteShader(n); }},
		{"program", [] { return glCreateProgram(); }, [](GLuint n) { glDeleteProgram(n); }},
	};
	for (const auto& k : kinds)
	{
		const GLuint uiFirst = k.fnMake();
		k.fnFree(uiFirst);
		const GLuint uiSecond = k.fnMake();
		k.fnFree(uiSecond);
		EXPECT_EQ(uiSecond, uiFirst) << k.sKind << ": force_gl_names_reuse=true is not in effect, "
			"so a second release could not meet a reused name";
	}
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

std::vector<Named> TextureNames(const CTexture& t)
{
	return {{"texture", t.uiTextureID}, {"sampler", t.uiSamplerID}};
}

std::vector<Named> BufferNames(const CVertexBufferObject& vbo)
{
	return {{"buffer", vbo.uiBufferID}};
}

// A font's or a skybox's names: its textures, its buffer, its vertex array.
std::vector<Named> HolderNames(const CTexture* pTextures, int iTextures, const CVertexBufferObject& vbo, GLuint uiVAO)
{
	std::vector<Named> names;
	for (int i = 0; i < iTextures; i++)
		for (const Named& n : TextureNames(pTextures[i]))
			names.push_back(n);
	names.push_back(BufferNames(vbo)[0]);
	names.push_back({"vertex array", uiVAO});
	return names;
}

std::vector<Named> FontNames(const CFreeTypeFont& ft)
{
	return HolderNames(ft.tGlyphTextures, 128, ft.vboGlyphQuads, ft.uiVAOGlyphs);
}

std::vector<Named> SkyboxNames(const CSkybox& sb)
{
	return HolderNames(sb.tFaceTextures, 6, sb.vboFaces, sb.uiVAOFaces);
}

void ExpectNamesCleared(const std::vector<Named>& names)
{
	std::string sKept;
	int iKept = 0;
	for (const Named& n : names)
		if (n.uiName != 0 && iKept++ < 8)
			sKept += std::string(" ") + n.sKind + " " + std::to_string(n.uiName) + ",";
	EXPECT_EQ(iKept, 0) << "of " << names.size() << " names kept after the release:" << sKept << " ...";
}

void ExpectAllExist(const std::vector<Named>& names)
{
	for (const Named& n : names)
		EXPECT_TRUE(GLObjectExists(n.sKind, n.uiName)) << n.sKind << " " << n.uiName << " does not exist";
}

// Pixels of the 100 by 60 block above (90, 290) that the text turned green.
int GreenPixels()
{
	std::vector<unsigned char> rgb(100 * 60 * 3);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(90, 290, 100, 60, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
	int iGreen = 0;
	for (size_t k = 0; k < rgb.size(); k += 3)
		iGreen += rgb[k + 1] > 128;
	return iGreen;
}

// One class under test: how a scene loads and releases it, the GL names it
// holds, what it looks like released, and what shows that it works.
struct ReleasedClass
{
	const char* sClass;
	std::function<void()> fnLoad;
	std::function<void()> fnRelease;
	std::function<std::vector<Named>()> fnNames;
	std::function<void()> fnExpectReleased;
	std::function<void()> fnExpectWorks;
};

// Load, release, let the scene make objects of every kind over the freed
// names, release again: the scene must be untouched. Then the object loads
// again, works, and its release still leaves the scene alone.
void ReleaseTwiceAmongNewObjects(const ReleasedClass& c)
{
	SCOPED_TRACE(c.sClass);
	c.fnLoad();
	const std::vector<Named> vFreed = c.fnNames();
	ExpectAllExist(vFreed);
	c.fnRelease();
	c.fnExpectReleased();
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	while (glGetError() != GL_NO_ERROR) {}

	CSceneObjects scene;
	scene.Create(4);
	// Without names taken over, the second release would prove nothing.
	int iTaken = 0;
	for (const SceneObject& o : scene.vObjects)
		iTaken += std::any_of(vFreed.begin(), vFreed.end(), [&](const Named& n) {
			return n.uiName == o.uiName && std::string(n.sKind) == o.sKind;
		});
	ASSERT_GT(iTaken, 0) << "the scene took none of the names the release freed";

	c.fnRelease();
	EXPECT_TRUE(scene.Intact()) << "after the second release, with " << iTaken << " of the freed names reused";
	c.fnExpectReleased();
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

	c.fnLoad();
	ExpectAllExist(c.fnNames());
	c.fnExpectWorks();
	c.fnRelease();
	EXPECT_TRUE(scene.Intact()) << "after loading and releasing once more";
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
	scene.Release();
}

const std::string sSkyDir = sImageDir + "/skyboxes/jajlands1/";

const ReleasedClass releasedClasses[] = {
	{"CTexture from an image file",
		[] { EXPECT_TRUE(tTexture.LoadTexture2D(sImageDir + "/textures/box.jpg", true)); },
		[] { tTexture.ReleaseTexture(); },
		[] { return TextureNames(tTexture); },
		[] {
			ExpectNamesCleared(TextureNames(tTexture));
			EXPECT_FALSE(tTexture.bHasMipmaps);
		},
		[] {
			EXPECT_TRUE(tTexture.bHasMipmaps);
			GLint iWidth = 0;
			glBindTexture(GL_TEXTURE_2D, tTexture.uiTextureID);
			glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
			glBindTexture(GL_TEXTURE_2D, 0);
			EXPECT_GT(iWidth, 0);
		}},
	{"CVertexBufferObject",
		[] {
			float fData[12] = {};
			vboBuffer.CreateVBO(0);
			vboBuffer.BindVBO(GL_ARRAY_BUFFER);
			vboBuffer.AddData(fData, sizeof(fData));
			vboBuffer.UploadDataToGPU(GL_STATIC_DRAW);
			glBindBuffer(GL_ARRAY_BUFFER, 0);
		},
		[] { vboBuffer.ReleaseVBO(); },
		[] { return BufferNames(vboBuffer); },
		[] {
			ExpectNamesCleared(BufferNames(vboBuffer));
			EXPECT_FALSE(vboBuffer.bUploaded);
			EXPECT_TRUE(vboBuffer.vData.empty());
		},
		[] {
			GLint iSize = 0;
			glBindBuffer(GL_ARRAY_BUFFER, vboBuffer.uiBufferID);
			glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &iSize);
			glBindBuffer(GL_ARRAY_BUFFER, 0);
			EXPECT_EQ(iSize, 48);
			EXPECT_TRUE(vboBuffer.bUploaded);
		}},
	{"CFreeTypeFont",
		[] {
			EXPECT_TRUE(ftFont.LoadFont(sFontFile, 32));
			glBindVertexArray(0);
			glBindBuffer(GL_ARRAY_BUFFER, 0);
		},
		[] { ftFont.ReleaseFont(); },
		[] { return FontNames(ftFont); },
		[] {
			ExpectNamesCleared(FontNames(ftFont));
			EXPECT_FALSE(ftFont.bReady);
			EXPECT_EQ(ftFont.iLineHeight, 0);
			// A print after the release makes no GL call: no vertex array
			// bound, nothing drawn.
			PrepareTextFrame(ftFont);
			GLuint uiSentinelVAO;
			glGenVertexArrays(1, &uiSentinelVAO);
			glBindVertexArray(uiSentinelVAO);
			ftFont.print("Hello", 100, 300, -1);
			GLint iVAO = 0;
			glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &iVAO);
			EXPECT_EQ((GLuint)iVAO, uiSentinelVAO) << "print after the release bound a vertex array";
			EXPECT_EQ(GreenPixels(), 0) << "print after the release drew";
			glBindVertexArray(0);
			glDeleteVertexArrays(1, &uiSentinelVAO);
		},
		[] {
			EXPECT_TRUE(ftFont.bReady);
			PrepareTextFrame(ftFont);
			ftFont.print("Hello", 100, 300, -1);
			EXPECT_GT(GreenPixels(), 50) << "the font loaded again prints nothing";
			glBindVertexArray(0);
		}},
	{"CSkybox",
		[] {
			sbSkybox.LoadSkybox(sSkyDir, "jajlands1_ft.jpg", "jajlands1_bk.jpg", "jajlands1_lf.jpg",
				"jajlands1_rt.jpg", "jajlands1_up.jpg", "jajlands1_dn.jpg");
			glBindVertexArray(0);
			glBindBuffer(GL_ARRAY_BUFFER, 0);
		},
		[] { sbSkybox.ReleaseSkybox(); },
		[] { return SkyboxNames(sbSkybox); },
		[] { ExpectNamesCleared(SkyboxNames(sbSkybox)); },
		[] {
			for (int k = 0; k < 6; k++)
				EXPECT_EQ(sbSkybox.tFaceTextures[k].sFilePath, sSkyDir + sbSkybox.sFaceFiles[k]);
			GLint iSize = 0;
			glBindBuffer(GL_ARRAY_BUFFER, sbSkybox.vboFaces.uiBufferID);
			glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &iSize);
			glBindBuffer(GL_ARRAY_BUFFER, 0);
			EXPECT_EQ(iSize, 24 * 32);
		}},
	// The shader and program keep their names; their flags guard the deletes.
	{"CShaderProgram with its CShaders",
		[] {
			LinkShaderPair(sShaderDir + "/shader.vert", sShaderDir + "/shader.frag", shShaders, spProgram);
		},
		[] {
			spProgram.DeleteProgram();
			shShaders[0].DeleteShader();
			shShaders[1].DeleteShader();
		},
		[] {
			return std::vector<Named>{{"program", spProgram.GetProgramID()},
				{"shader", shShaders[0].GetShaderID()}, {"shader", shShaders[1].GetShaderID()}};
		},
		[] {
			EXPECT_FALSE(shShaders[0].IsLoaded());
			EXPECT_FALSE(shShaders[1].IsLoaded());
			glUseProgram(0);
			spProgram.UseProgram();
			GLint iCurrent = -1;
			glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
			EXPECT_EQ(iCurrent, 0) << "a deleted program was made current";
		},
		[] {
			spProgram.UseProgram();
			GLint iCurrent = 0;
			glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
			EXPECT_EQ((GLuint)iCurrent, spProgram.GetProgramID());
			glUseProgram(0);
		}},
};

TEST(ReleaseTwice, DeletesNothingOfTheScenesNewObjectsAndTheObjectLoadsAgain)
{
	for (const ReleasedClass& c : releasedClasses)
		ReleaseTwiceAmongNewObjects(c);
}

// The line height is the tallest glyph met since the last release, not
// since the font object was made.
TEST(ReleaseTwice, AFontLoadedAgainAtAnotherSizeGetsThatSizesLineHeight)
{
	ASSERT_TRUE(ftSmall.LoadFont(sFontFile, 16));
	ASSERT_TRUE(ftResized.LoadFont(sFontFile, 32));
	const int iLineHeight32 = ftResized.iLineHeight;
	ASSERT_GT(iLineHeight32, ftSmall.iLineHeight);
	ftResized.ReleaseFont();
	ASSERT_TRUE(ftResized.LoadFont(sFontFile, 16));
	EXPECT_EQ(ftResized.iPixelSize, 16);
	EXPECT_EQ(ftResized.iLineHeight, ftSmall.iLineHeight) << "loaded at 32 first: " << iLineHeight32;
	ftResized.ReleaseFont();
	ftSmall.ReleaseFont();
	glBindVertexArray(0);
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
