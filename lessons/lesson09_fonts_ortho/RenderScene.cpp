#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "FreeTypeFont.h"
#include "OpenGLApp.h"
#include "Shaders.h"
#include "Texture.h"
#include "VertexBufferObject.h"
#include "WalkingCamera.h"
#include "static_geometry.h"

void ReleaseScene(void* lpParam);

const CAppOptions appOptions = {
	"09.) Fonts And Ortho Projection - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true,  // Escape quits
	false, // no relative mouse mode
	NULL, NULL,
	ReleaseScene
};

CVertexBufferObject vboSceneObjects;
GLuint uiVAOs;

CShader shShaders[4]; // the lit pair, then the text pair
CShaderProgram spDirectionalLight;
CShaderProgram spFont2D;

CTexture tTextures[1];

CWalkingCamera cCamera;

CFreeTypeFont ftFont;

int iTorusFaces;

float fGlobalAngle;

int iFontSize = 24; // of the four-line overlay; the font itself is rendered at 32

void InitScene(void* lpParam)
{
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

	// The torus alone, as lit vertices (position, texture coordinate,
	// normal), its ring in the XY plane around the origin.
	vboSceneObjects.CreateVBO(0);
	glGenVertexArrays(1, &uiVAOs);
	glBindVertexArray(uiVAOs);
	vboSceneObjects.BindVBO(GL_ARRAY_BUFFER);

	iTorusFaces = GenerateTorus(vboSceneObjects, 7.0f, 2.0f, 20, 20);

	vboSceneObjects.UploadDataToGPU(GL_STATIC_DRAW);

	glEnableVertexAttribArray(0); // position
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
	glEnableVertexAttribArray(1); // texture coordinate
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, (void*)12);
	glEnableVertexAttribArray(2); // normal
	glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 32, (void*)20);

	shShaders[0].LoadShader("data/shaders/shader.vert", GL_VERTEX_SHADER);
	shShaders[1].LoadShader("data/shaders/shader.frag", GL_FRAGMENT_SHADER);
	shShaders[2].LoadShader("data/shaders/ortho2D.vert", GL_VERTEX_SHADER);
	shShaders[3].LoadShader("data/shaders/font2D.frag", GL_FRAGMENT_SHADER);

	spDirectionalLight.CreateProgram();
	spDirectionalLight.AddShaderToProgram(&shShaders[0]);
	spDirectionalLight.AddShaderToProgram(&shShaders[1]);
	spDirectionalLight.LinkProgram();

	spFont2D.CreateProgram();
	spFont2D.AddShaderToProgram(&shShaders[2]);
	spFont2D.AddShaderToProgram(&shShaders[3]);
	spFont2D.LinkProgram();

	tTextures[0].LoadTexture2D("data/textures/rust.jpg", true);
	tTextures[0].SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);

	glEnable(GL_DEPTH_TEST);
	glClearDepth(1.0);

	// Leaves the font's vertex array bound; RenderScene binds the scene's
	// own before it draws.
	ftFont.LoadFont("data/fonts/ComicNeue_Bold.otf", 32);
	ftFont.SetShaderProgram(&spFont2D);

	// 30 units in front of the torus and 1 above its centre, looking along +Z.
	cCamera = CWalkingCamera(glm::vec3(0.0f, 1.0f, -30.0f), glm::vec3(0.0f, 1.0f, -29.0f), glm::vec3(0.0f, 1.0f, 0.0f), 35.0f);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	spDirectionalLight.UseProgram();
	glBindVertexArray(uiVAOs);

	// The light falls straight down: the top of the ring is lit brightest.
	spDirectionalLight.SetUniform("sunLight.vColor", glm::vec3(1.0f, 1.0f, 1.0f));
	spDirectionalLight.SetUniform("sunLight.fAmbientIntensity", 0.25f);
	spDirectionalLight.SetUniform("sunLight.vDirection", glm::vec3(0.0f, -1.0f, 0.0f));

	spDirectionalLight.SetUniform("projectionMatrix", oglControl->GetProjectionMatrix(), 1);
	glm::mat4 mView = cCamera.look();

	spDirectionalLight.SetUniform("gSampler", 0);

	// A pure rotation: its normal matrix is the rotation itself.
	glm::mat4 mModel = glm::rotate(glm::mat4(1.0f), fGlobalAngle, glm::vec3(0.0f, 1.0f, 0.0f));
	spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
	spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
	spDirectionalLight.SetUniform("vColor", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
	tTextures[0].BindTexture(0);
	glDrawArrays(GL_TRIANGLES, 0, iTorusFaces * 3);

	// The text lies over the scene wherever they overlap.
	glDisable(GL_DEPTH_TEST);
	glDepthFunc(GL_ALWAYS);

	// Pixels, from the bottom left of the viewport.
	spFont2D.UseProgram();
	spFont2D.SetUniform("vColor", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
	spFont2D.SetUniform("projectionMatrix", oglControl->GetOrthoMatrix(), 1);

	char sText[256];
	snprintf(sText, sizeof(sText), "Font Size: %d\nPress UP and DOWN arrow key to change\n\nTotal Torus Faces: %d", iFontSize, iTorusFaces);

	// The first baseline lies one text size and a margin of 10 below the top.
	ftFont.print(sText, 20, oglControl->GetViewportHeight() - 10 - iFontSize, iFontSize);
	ftFont.print(AUTHOR_WEB_ADDRESS, 20, 20, 24);

	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LESS);

	fGlobalAngle += appMain.sof(1.7453293f); // 100 degrees per second

	cCamera.update();

	// One step per frame, not per second: the size changes as fast as frames
	// are drawn. Up and Down held together cancel, even at 0.
	const Uint8* bKeys = SDL_GetKeyboardState(NULL);
	if (bKeys[SDL_SCANCODE_UP])
		iFontSize++;
	if (bKeys[SDL_SCANCODE_DOWN] && iFontSize > 0)
		iFontSize--;

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void ReleaseScene(void* lpParam)
{
	tTextures[0].ReleaseTexture();

	spDirectionalLight.DeleteProgram();
	spFont2D.DeleteProgram();

	for (int i = 0; i < 4; i++)
		shShaders[i].DeleteShader();

	ftFont.ReleaseFont();

	glDeleteVertexArrays(1, &uiVAOs);
	vboSceneObjects.ReleaseVBO();
}
