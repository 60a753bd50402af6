// The skybox against the real context: face images written here, drawn into
// an offscreen target from the cube's centre.
#include <cstdlib>
#include <string>
#include <vector>

#include <FreeImage.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "GLTestEnvironment.h"
#include "Skybox.h"
#include "TempFolder.h"
#include "ExactFloats.h"

namespace {

const int SIZE = 64; // the offscreen target, square

const char* FACE_NAMES[6] = {"front.png", "back.png", "left.png", "right.png", "top.png", "bottom.png"};

// Face k's image is 2 by 2 texels; quadrant q is 0 bottom left, 1 bottom
// right, 2 top left, 3 top right of the picture. Every colour is distinct.
glm::ivec3 QuadrantColour(int k, int q)
{
	return glm::ivec3(30 + 40 * k, 40 + 60 * q, 250 - 30 * k);
}

void WriteFaceImage(const std::string& sPath, int k)
{
	FIBITMAP* image = FreeImage_Allocate(2, 2, 24);
	for (int q = 0; q < 4; q++)
	{
		glm::ivec3 c = QuadrantColour(k, q);
		RGBQUAD texel;
		texel.rgbRed = (BYTE)c.r;
		texel.rgbGreen = (BYTE)c.g;
		texel.rgbBlue = (BYTE)c.b;
		texel.rgbReserved = 0;
		// FreeImage counts scan lines from the bottom, as GL does.
		FreeImage_SetPixelColor(image, q % 2, q / 2, &texel);
	}
	ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, sPath.c_str(), 0)) << sPath;
	FreeImage_Unload(image);
}

GLuint Compile(GLenum type, const char* source)
{
	GLuint shader = glCreateShader(type);
	glShaderSource(shader, 1, &source, NULL);
	glCompileShader(shader);
	GLint ok = 0;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	EXPECT_TRUE(ok);
	return shader;
}

// Draws with the lit vertex's position and texture coordinate, the texel
// of unit 0, or a solid colour where one is set.
class TestProgram
{
public:
	void Create()
	{
		uiProgram = glCreateProgram();
		glAttachShader(uiProgram, Compile(GL_VERTEX_SHADER,
			"#version 330\n"
			"layout(location = 0) in vec3 inPosition;\n"
			"layout(location = 1) in vec2 inCoord;\n"
			"uniform mat4 mvp;\n"
			"out vec2 coord;\n"
			"void main() { gl_Position = mvp * vec4(inPosition, 1.0); coord = inCoord; }\n"));
		glAttachShader(uiProgram, Compile(GL_FRAGMENT_SHADER,
			"#version 330\n"
			"in vec2 coord;\n"
			"uniform sampler2D gSampler;\n"
			"uniform vec4 solid;\n"
			"out vec4 outColour;\n"
			"void main() { outColour = solid.a > 0.0 ? solid : texture(gSampler, coord); }\n"));
		glLinkProgram(uiProgram);
		GLint ok = 0;
		glGetProgramiv(uiProgram, GL_LINK_STATUS, &ok);
		EXPECT_TRUE(ok);
	}

	void Use(const glm::mat4& mvp, const glm::vec4& solid)
	{
		glUseProgram(uiProgram);
		glUniformMatrix4fv(glGetUniformLocation(uiProgram, "mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
		glUniform4fv(glGetUniformLocation(uiProgram, "solid"), 1, glm::value_ptr(solid));
		glUniform1i(glGetUniformLocation(uiProgram, "gSampler"), 0);
	}

	GLuint uiProgram = 0;
};

// A square viewer at the cube's centre: 90 degrees across, so a face seen
// straight on fills the view exactly.
class SkyboxTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		glGenFramebuffers(1, &uiFramebuffer);
		glBindFramebuffer(GL_FRAMEBUFFER, uiFramebuffer);
		glGenRenderbuffers(2, uiRenderbuffers);
		glBindRenderbuffer(GL_RENDERBUFFER, uiRenderbuffers[0]);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, SIZE, SIZE);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, uiRenderbuffers[0]);
		glBindRenderbuffer(GL_RENDERBUFFER, uiRenderbuffers[1]);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, SIZE, SIZE);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, uiRenderbuffers[1]);
		ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
		glViewport(0, 0, SIZE, SIZE);
		program.Create();
		glEnable(GL_DEPTH_TEST);
		glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
		glClearDepth(1.0);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	}

	void TearDown() override
	{
		glDisable(GL_CULL_FACE);
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glDeleteFramebuffers(1, &uiFramebuffer);
		glDeleteRenderbuffers(2, uiRenderbuffers);
		glDeleteProgram(program.uiProgram);
		EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
		while (glGetError() != GL_NO_ERROR) {}
	}

	glm::mat4 ViewProjection(glm::vec3 vDirection, glm::vec3 vUp)
	{
		return glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 1000.0f) *
			glm::lookAt(glm::vec3(0.0f), vDirection, vUp);
	}

	void Render(CSkybox& sb, glm::vec3 vDirection, glm::vec3 vUp)
	{
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		program.Use(ViewProjection(vDirection, vUp), glm::vec4(0.0f));
		sb.RenderSkybox();
	}

	glm::ivec3 Pixel(int x, int y)
	{
		unsigned char rgba[4];
		ReadPixelRGBA(x, y, rgba);
		return glm::ivec3(rgba[0], rgba[1], rgba[2]);
	}

	// The test's folder, holding the six images; each file name is the
	// prefix followed by the face's name.
	std::string MakeFaceImages(const std::string& sPrefix)
	{
		for (int k = 0; k < 6; k++)
			WriteFaceImage(folder.File(sPrefix + FACE_NAMES[k]), k);
		return folder.Path();
	}

	TempFolder folder{"skybox_gl_test."};
	TestProgram program;
	GLuint uiFramebuffer = 0, uiRenderbuffers[2] = {0, 0};
};

// Within 3 levels per channel.
::testing::AssertionResult Near(glm::ivec3 actual, glm::ivec3 expected)
{
	glm::ivec3 d = glm::abs(actual - expected);
	if (d.r <= 3 && d.g <= 3 && d.b <= 3)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
		<< expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Screen quadrant centres, as pixel and as -1 to 1 (sx, sy); each lies on
// the centre of one texel of its face (the sampler clamps the edges).
struct ScreenPoint
{
	int x, y;
	float sx, sy;
};
const ScreenPoint QUADRANT_POINTS[4] = {{15, 15, -1, -1}, {48, 15, 1, -1}, {15, 48, -1, 1}, {48, 48, 1, 1}};

// The quadrant of the 2 by 2 image at texture coordinate (s, t), t = 0 at
// the picture's bottom.
int QuadrantAt(float s, float t)
{
	return (s > 0.5f ? 1 : 0) + (t > 0.5f ? 2 : 0);
}

struct Look
{
	const char* sName;
	glm::vec3 vDirection, vUp;
	int iFace;
	// Texture coordinate seen at screen position (sx, sy), each -1 to 1.
	glm::vec2 (*fnCoord)(float sx, float sy);
};

glm::vec2 Upright(float sx, float sy) { return glm::vec2((sx + 1) / 2, (sy + 1) / 2); }

// From the centre: looking along -Z the back image is ahead, the right image
// to the right (+X), the left to the left, the front behind; the side images
// upright and unmirrored. Looking up (the screen's top towards +Z) the top
// image runs s from the back edge to the front edge and t from 1 at the left
// (x = -50) to 0 at the right; looking down (the screen's top towards -Z)
// the bottom image runs s from the back edge to the front and t from the left
// to the right.
const Look LOOKS[6] = {
	{"ahead (-Z)", glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), 1, Upright},
	{"behind (+Z)", glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), 0, Upright},
	{"left (-X)", glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), 2, Upright},
	{"right (+X)", glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), 3, Upright},
	{"up (+Y)", glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 4,
		[](float sx, float sy) { return glm::vec2((sy + 1) / 2, (1 - sx) / 2); }},
	{"down (-Y)", glm::vec3(0, -1, 0), glm::vec3(0, 0, -1), 5,
		[](float sx, float sy) { return glm::vec2((1 - sy) / 2, (sx + 1) / 2); }},
};

TEST_F(SkyboxTest, EachFaceShowsItsImageWhereAViewerAtTheCentreLooks)
{
	std::string sDir = MakeFaceImages("");
	CSkybox sb{}; // zeroed, as a module-level skybox is
	testing::internal::CaptureStderr();
	sb.LoadSkybox(sDir + "/", FACE_NAMES[0], FACE_NAMES[1], FACE_NAMES[2], FACE_NAMES[3], FACE_NAMES[4], FACE_NAMES[5]);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

	// Both triangles of every face run counter-clockwise seen from inside:
	// culling back faces hides none of them.
	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	glFrontFace(GL_CCW);
	for (const Look& look : LOOKS)
	{
		Render(sb, look.vDirection, look.vUp);
		for (const ScreenPoint& p : QUADRANT_POINTS)
		{
			glm::vec2 st = look.fnCoord(p.sx, p.sy);
			EXPECT_TRUE(Near(Pixel(p.x, p.y), QuadrantColour(look.iFace, QuadrantAt(st.x, st.y))))
				<< "looking " << look.sName << " at pixel " << p.x << ", " << p.y;
		}
	}
	glDisable(GL_CULL_FACE);

	// The face images are clamped at their edges, and have no mipmaps.
	for (int k = 0; k < 6; k++)
	{
		GLint wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0;
		glGetSamplerParameteriv(sb.tFaceTextures[k].uiSamplerID, GL_TEXTURE_WRAP_S, &wrapS);
		glGetSamplerParameteriv(sb.tFaceTextures[k].uiSamplerID, GL_TEXTURE_WRAP_T, &wrapT);
		glGetSamplerParameteriv(sb.tFaceTextures[k].uiSamplerID, GL_TEXTURE_MIN_FILTER, &minFilter);
		glGetSamplerParameteriv(sb.tFaceTextures[k].uiSamplerID, GL_TEXTURE_MAG_FILTER, &magFilter);
		EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE) << FACE_NAMES[k];
		EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE) << FACE_NAMES[k];
		EXPECT_EQ(minFilter, GL_LINEAR) << FACE_NAMES[k];
		EXPECT_EQ(magFilter, GL_LINEAR) << FACE_NAMES[k];
		glBindTexture(GL_TEXTURE_2D, sb.tFaceTextures[k].uiTextureID);
		GLint width1 = -1;
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width1);
		EXPECT_EQ(width1, 0) << FACE_NAMES[k] << " has a mipmap level 1";
	}

	// Lit vertices of 32 bytes; every normal is the unit vector from the
	// face's plane towards the centre.
	glBindVertexArray(sb.uiVAOFaces);
	for (GLuint a = 0; a < 3; a++)
	{
		GLint stride = 0;
		glGetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
		EXPECT_EQ(stride, 32) << "attribute " << a;
	}
	float fVertices[24 * 8];
	glBindBuffer(GL_ARRAY_BUFFER, sb.vboFaces.uiBufferID);
	glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(fVertices), fVertices);
	for (int i = 0; i < 24; i++)
	{
		glm::vec3 vPosition = glm::make_vec3(&fVertices[8 * i]);
		glm::vec3 vNormal = glm::make_vec3(&fVertices[8 * i + 5]);
		int iAxis = i / 8; // front and back: z; left and right: x; top and bottom: y
		int iPlane = iAxis == 0 ? 2 : iAxis == 1 ? 0 : 1;
		glm::vec3 vInward(0.0f);
		vInward[iPlane] = vPosition[iPlane] > 0 ? -1.0f : 1.0f;
		EXPECT_EXACT_EQ(std::abs(vPosition[iPlane]), 50.0f) << "vertex " << i;
		EXPECT_EXACT_EQ(vNormal, vInward) << "vertex " << i;
	}

	// Released: its textures, samplers, vertex array and buffer are gone.
	GLuint uiTexture = sb.tFaceTextures[0].uiTextureID, uiSampler = sb.tFaceTextures[0].uiSamplerID;
	GLuint uiVAO = sb.uiVAOFaces, uiBuffer = sb.vboFaces.uiBufferID;
	sb.ReleaseSkybox();
	EXPECT_FALSE(glIsTexture(uiTexture));
	EXPECT_FALSE(glIsSampler(uiSampler));
	EXPECT_FALSE(glIsVertexArray(uiVAO));
	EXPECT_FALSE(glIsBuffer(uiBuffer));
}

TEST_F(SkyboxTest, AFolderWithoutTheFinalSlashIsJoinedUnchanged)
{
	// Only the plainly joined names exist: "<dir>/skyfront.png" and so on.
	std::string sDir = MakeFaceImages("sky");
	std::string sFolder = sDir + "/sky";
	CSkybox sb{}; // zeroed, as a module-level skybox is
	testing::internal::CaptureStderr();
	sb.LoadSkybox(sFolder, FACE_NAMES[0], FACE_NAMES[1], FACE_NAMES[2], FACE_NAMES[3], FACE_NAMES[4], FACE_NAMES[5]);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(sb.sFolder, sFolder);
	for (int k = 0; k < 6; k++)
	{
		EXPECT_EQ(sb.sFaceFiles[k], FACE_NAMES[k]);
		EXPECT_EQ(sb.tFaceTextures[k].sFilePath, sFolder + FACE_NAMES[k]);
		EXPECT_NE(sb.tFaceTextures[k].uiTextureID, 0u) << FACE_NAMES[k];
	}
	Render(sb, glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
	EXPECT_TRUE(Near(Pixel(15, 15), QuadrantColour(1, 0)));
	sb.ReleaseSkybox();
}

TEST_F(SkyboxTest, TheSkyWritesNoDepthAndLeavesDepthWritesOn)
{
	std::string sDir = MakeFaceImages("");
	CSkybox sb{}; // zeroed, as a module-level skybox is
	sb.LoadSkybox(sDir + "/", FACE_NAMES[0], FACE_NAMES[1], FACE_NAMES[2], FACE_NAMES[3], FACE_NAMES[4], FACE_NAMES[5]);

	for (GLboolean before : {GL_TRUE, GL_FALSE})
	{
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glDepthMask(before);
		program.Use(ViewProjection(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)), glm::vec4(0.0f));
		sb.RenderSkybox();
		GLboolean after = GL_FALSE;
		glGetBooleanv(GL_DEPTH_WRITEMASK, &after);
		EXPECT_EQ(after, GL_TRUE) << "depth writes were " << (before ? "on" : "off") << " before";
		EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "depth testing is left alone";

		// A square 80 units ahead, beyond the back face at 50, drawn after
		// the sky with the depth test on: it covers the sky.
		GLuint uiVAO, uiBuffer;
		float fSquare[] = {-10, -10, -80, 10, -10, -80, -10, 10, -80, 10, 10, -80};
		glGenVertexArrays(1, &uiVAO);
		glBindVertexArray(uiVAO);
		glGenBuffers(1, &uiBuffer);
		glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
		glBufferData(GL_ARRAY_BUFFER, sizeof(fSquare), fSquare, GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, 0);
		glVertexAttrib2f(1, 0.0f, 0.0f);
		program.Use(ViewProjection(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		EXPECT_TRUE(Near(Pixel(32, 32), glm::ivec3(255, 0, 0))) << "the square is hidden by the sky";
		EXPECT_TRUE(Near(Pixel(5, 5), QuadrantColour(1, 0))) << "the sky around the square";
		glDeleteBuffers(1, &uiBuffer);
		glDeleteVertexArrays(1, &uiVAO);
	}
	sb.ReleaseSkybox();
}

TEST_F(SkyboxTest, AMissingFaceIsReportedAndDrawnWithTextureZeroWhileTheOthersShow)
{
	std::string sDir = MakeFaceImages("");
	std::string sMissing = sDir + "/missing.png";
	CSkybox sb{}; // zeroed, as a module-level skybox is
	testing::internal::CaptureStderr();
	sb.LoadSkybox(sDir + "/", FACE_NAMES[0], "missing.png", FACE_NAMES[2], FACE_NAMES[3], FACE_NAMES[4], FACE_NAMES[5]);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load texture file: " + sMissing + "\n");
	// The missing face's sampler settings went to no sampler.
	EXPECT_NE(glGetError(), (GLenum)GL_NO_ERROR);
	while (glGetError() != GL_NO_ERROR) {}

	Render(sb, glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
	EXPECT_TRUE(Near(Pixel(15, 15), glm::ivec3(0, 0, 0))) << "an incomplete texture samples black";
	Render(sb, glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
	EXPECT_TRUE(Near(Pixel(15, 15), QuadrantColour(3, 0)));
	sb.ReleaseSkybox();
	while (glGetError() != GL_NO_ERROR) {}
}

} // namespace
