#include "OpenGLApp.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Shaders.h"
#include "Texture.h"
#include "VertexBufferObject.h"
#include "WalkingCamera.h"

void ReleaseScene(void* lpParam);

const CAppOptions appOptions = {
	"07.) Blending Basics - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true,  // Escape quits
	false, // no relative mouse mode
	NULL, NULL, ReleaseScene
};

// Colour and alpha of the translucent boxes; the alpha is what the blend
// function weighs.
glm::vec4 vBoxColors[] =
{
	glm::vec4(1.0f, 0.0f, 0.0f, 0.5f),
	glm::vec4(0.0f, 1.0f, 0.0f, 0.1f),
	glm::vec4(0.0f, 0.0f, 1.0f, 0.25f),
	glm::vec4(0.25f, 0.0f, 0.5f, 0.3f),
	glm::vec4(1.0f, 0.5f, 0.0f, 0.47f)
};

float fGlobalAngle;

CWalkingCamera cCamera;

CTexture tBox, tBlueIce;

CShaderProgram spColored, spTextured;
CShader shFragmentCol, shVertexCol;
CShader shFragmentTex, shVertexTex;

// [0] reads position and texture coordinate, [1] position only, both from
// the one buffer.
GLuint uiVAOs[2];
CVertexBufferObject vboSceneObjects;

// This lesson's own copy of the unit cube (faces +Z, -Z, -X, +X, +Y, -Y)
// and of the ground quad, kept here so that the lesson reads on its own.
static glm::vec3 vCubeVertices[36] =
{
	// front
	glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f),
	glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f),
	// back
	glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f),
	glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f),
	// left
	glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f),
	glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, -0.5f),
	// right
	glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
	glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, 0.5f, 0.5f),
	// top
	glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, 0.5f),
	glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, -0.5f),
	// bottom
	glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
	glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, 0.5f)
};

// One face's texture coordinates: every face shows the whole image.
static glm::vec2 vCubeTexCoords[6] =
{
	glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f),
	glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f)
};

static glm::vec3 vGround[6] =
{
	glm::vec3(-100, -10, -100), glm::vec3(100, -10, -100), glm::vec3(100, -10, 100),
	glm::vec3(100, -10, 100), glm::vec3(-100, -10, 100), glm::vec3(-100, -10, -100)
};

void InitScene(void* lpParam)
{
	vboSceneObjects.CreateVBO(0);
	glGenVertexArrays(2, uiVAOs);
	glBindVertexArray(uiVAOs[0]);
	vboSceneObjects.BindVBO(GL_ARRAY_BUFFER);

	for (int i = 0; i < 36; i++)
	{
		vboSceneObjects.AddData(&vCubeVertices[i], sizeof(glm::vec3));
		vboSceneObjects.AddData(&vCubeTexCoords[i % 6], sizeof(glm::vec2));
	}
	// The sampler repeats, so coordinates up to 10 tile the ground image.
	for (int i = 0; i < 6; i++)
	{
		vboSceneObjects.AddData(&vGround[i], sizeof(glm::vec3));
		glm::vec2 vCoord = vCubeTexCoords[i] * 10.0f;
		vboSceneObjects.AddData(&vCoord, sizeof(glm::vec2));
	}

	vboSceneObjects.UploadDataToGPU(GL_STATIC_DRAW);

	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3) + sizeof(glm::vec2), 0);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec3) + sizeof(glm::vec2), (void*)sizeof(glm::vec3));

	// The colour-only layout reads the positions of the same buffer, which
	// is still bound.
	glBindVertexArray(uiVAOs[1]);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3) + sizeof(glm::vec2), 0);

	shVertexTex.LoadShader("data/shaders/shaderTex.vert", GL_VERTEX_SHADER);
	shFragmentTex.LoadShader("data/shaders/shaderTex.frag", GL_FRAGMENT_SHADER);
	shVertexCol.LoadShader("data/shaders/shaderCol.vert", GL_VERTEX_SHADER);
	shFragmentCol.LoadShader("data/shaders/shaderCol.frag", GL_FRAGMENT_SHADER);

	spTextured.CreateProgram();
	spTextured.AddShaderToProgram(&shVertexTex);
	spTextured.AddShaderToProgram(&shFragmentTex);
	spTextured.LinkProgram();

	spColored.CreateProgram();
	spColored.AddShaderToProgram(&shVertexCol);
	spColored.AddShaderToProgram(&shFragmentCol);
	spColored.LinkProgram();

	tBlueIce.LoadTexture2D("data/textures/blueice.jpg", true);
	tBlueIce.SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);

	tBox.LoadTexture2D("data/textures/box.jpg", true);
	tBox.SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);

	glEnable(GL_DEPTH_TEST);
	glClearDepth(1.0);
	glClearColor(0.2f, 0.32f, 0.5f, 1.0f);

	// Between the two rows, looking along +Z.
	cCamera = CWalkingCamera(glm::vec3(0.0f, 0.0f, -20.0f), glm::vec3(0.0f, 0.0f, -19.0f), glm::vec3(0.0f, 1.0f, 0.0f), 15.0f);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	// Opaque things first, so that their depth hides what lies behind them.
	spTextured.UseProgram();
	glBindVertexArray(uiVAOs[0]);

	int iModelViewLoc = glGetUniformLocation(spTextured.GetProgramID(), "modelViewMatrix");
	int iProjectionLoc = glGetUniformLocation(spTextured.GetProgramID(), "projectionMatrix");
	int iColorLoc = glGetUniformLocation(spTextured.GetProgramID(), "color");
	glm::vec4 vWhite(1.0f, 1.0f, 1.0f, 1.0f);
	glUniform4fv(iColorLoc, 1, glm::value_ptr(vWhite));
	glUniformMatrix4fv(iProjectionLoc, 1, GL_FALSE, glm::value_ptr(*oglControl->GetProjectionMatrix()));

	glm::mat4 mModelView = cCamera.look();

	tBlueIce.BindTexture(0);
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mModelView));
	glDrawArrays(GL_TRIANGLES, 36, 6);

	tBox.BindTexture(0);
	for (int i = 0; i < 5; i++)
	{
		glm::vec3 vPos(i % 2 == 0 ? -15.0f : 15.0f, 0.0f, 50.0f - 25.0f * float(i));
		glm::mat4 mCurrent = glm::translate(mModelView, vPos);
		mCurrent = glm::scale(mCurrent, glm::vec3(8.0f, 8.0f, 8.0f));
		mCurrent = glm::rotate(mCurrent, fGlobalAngle + float(i) * 0.87266463f, glm::vec3(0.0f, 1.0f, 0.0f));
		glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
		glDrawArrays(GL_TRIANGLES, 0, 36);
	}

	// Translucent boxes: tested against the opaque depth, but writing none,
	// so they never hide each other. Drawn in list order, not sorted.
	spColored.UseProgram();
	glBindVertexArray(uiVAOs[1]);

	iModelViewLoc = glGetUniformLocation(spColored.GetProgramID(), "modelViewMatrix");
	iProjectionLoc = glGetUniformLocation(spColored.GetProgramID(), "projectionMatrix");
	iColorLoc = glGetUniformLocation(spColored.GetProgramID(), "color");
	glUniformMatrix4fv(iProjectionLoc, 1, GL_FALSE, glm::value_ptr(*oglControl->GetProjectionMatrix()));

	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDepthMask(GL_FALSE);

	for (int i = 0; i < 5; i++)
	{
		glm::vec3 vPos(i % 2 == 0 ? 15.0f : -15.0f, 0.0f, 50.0f - 25.0f * float(i));
		glm::mat4 mCurrent = glm::translate(mModelView, vPos);
		mCurrent = glm::scale(mCurrent, glm::vec3(8.0f, 8.0f, 8.0f));
		mCurrent = glm::rotate(mCurrent, fGlobalAngle * 0.8f + float(i) * 0.5235988f, glm::vec3(1.0f, 0.0f, 0.0f));
		glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
		glUniform4fv(iColorLoc, 1, glm::value_ptr(vBoxColors[i]));
		glDrawArrays(GL_TRIANGLES, 0, 36);
	}

	// Back to the state the opaque pass expects; with depth writes off the
	// next frame's clear would leave the depth buffer untouched.
	glDisable(GL_BLEND);
	glDepthMask(GL_TRUE);

	fGlobalAngle += appMain.sof(1.7453293f);

	cCamera.update();

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void ReleaseScene(void* lpParam)
{
	spTextured.DeleteProgram();
	spColored.DeleteProgram();

	shFragmentTex.DeleteShader();
	shFragmentCol.DeleteShader();
	shVertexTex.DeleteShader();
	shVertexCol.DeleteShader();

	glDeleteVertexArrays(2, uiVAOs);
	vboSceneObjects.ReleaseVBO();

	tBox.ReleaseTexture();
	tBlueIce.ReleaseTexture();
}
