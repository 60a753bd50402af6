#include <glm/gtc/matrix_transform.hpp>

#include "OpenGLApp.h"

#include "FlyingCamera.h"
#include "FreeTypeFont.h"
#include "Shaders.h"
#include "Skybox.h"
#include "Texture.h"
#include "VertexBufferObject.h"
#include "static_geometry.h"

void ReleaseScene(void* lpParam);
void MouseMotion(SDL_Event* event);

const CAppOptions appOptions = {
	"10.) Skybox - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true, // Escape quits
	true, // relative mouse mode while the window has focus
	NULL,
	MouseMotion,
	ReleaseScene
};

CVertexBufferObject vboSceneObjects;
GLuint uiVAOs; // one vertex array for the whole scene buffer

// The lit pair, then the text pair.
CShader shShaders[4];
CShaderProgram spDirectionalLight, spFont2D;

CTexture tTextures[3]; // ground, crates, rings

CFlyingCamera cCamera;

CFreeTypeFont ftFont;

CSkybox sbMainSkybox;

int iTorusFaces;

float fGlobalAngle;

void InitScene(void* lpParam)
{
	// Scene buffer: crate (vertices 0 to 35), ground (36 to 41), ring torus
	// (from 42), each vertex position, texture coordinate and normal.
	vboSceneObjects.CreateVBO(0);
	glGenVertexArrays(1, &uiVAOs);
	glBindVertexArray(uiVAOs);
	vboSceneObjects.BindVBO(GL_ARRAY_BUFFER);

	for (int i = 0; i < 36; i++)
	{
		vboSceneObjects.AddData(&vCubeVertices[i], sizeof(glm::vec3));
		vboSceneObjects.AddData(&vCubeTexCoords[i % 6], sizeof(glm::vec2));
		vboSceneObjects.AddData(&vCubeNormals[i / 6], sizeof(glm::vec3));
	}

	// The ground repeats its image ten times along each edge.
	for (int i = 0; i < 6; i++)
	{
		vboSceneObjects.AddData(&vGround[i], sizeof(glm::vec3));
		vCubeTexCoords[i] *= 10.0f;
		vboSceneObjects.AddData(&vCubeTexCoords[i], sizeof(glm::vec2));
		glm::vec3 vGroundNormal = glm::vec3(0.0f, 1.0f, 0.0f);
		vboSceneObjects.AddData(&vGroundNormal, sizeof(glm::vec3));
	}

	iTorusFaces = GenerateTorus(vboSceneObjects, 7.0f, 2.0f, 20, 20);

	vboSceneObjects.UploadDataToGPU(GL_STATIC_DRAW);

	// Position at byte 0, texture coordinate at 12, normal at 20.
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, (void*)12);
	glEnableVertexAttribArray(2);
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

	std::string sTextureNames[] = {"grass.jpg", "crate.jpg", "metalplate.jpg"};
	for (int i = 0; i < 3; i++)
	{
		tTextures[i].LoadTexture2D("data/textures/" + sTextureNames[i], true);
		tTextures[i].SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);
	}

	// No clear colour: the sky covers the whole view in every frame.
	glEnable(GL_DEPTH_TEST);
	glClearDepth(1.0);

	ftFont.LoadFont("data/fonts/ComicNeue_Bold.otf", 32);
	ftFont.SetShaderProgram(&spFont2D);

	cCamera = CFlyingCamera(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f), 25.0f, 0.1f);
	cCamera.SetMovingKeys(SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_D);

	sbMainSkybox.LoadSkybox("data/skyboxes/jajlands1/", "jajlands1_ft.jpg", "jajlands1_bk.jpg", "jajlands1_lf.jpg",
		"jajlands1_rt.jpg", "jajlands1_up.jpg", "jajlands1_dn.jpg");

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	// Depth only: the sky paints every pixel.
	glClear(GL_DEPTH_BUFFER_BIT);

	spDirectionalLight.UseProgram();

	spDirectionalLight.SetUniform("sunLight.vColor", glm::vec3(1.0f, 1.0f, 1.0f));
	spDirectionalLight.SetUniform("sunLight.fAmbientIntensity", 1.0f); // the sky at full brightness
	spDirectionalLight.SetUniform("sunLight.vDirection", glm::vec3(0.0f, -1.0f, 0.0f));

	spDirectionalLight.SetUniform("projectionMatrix", oglControl->GetProjectionMatrix(), 1);
	spDirectionalLight.SetUniform("gSampler", 0);
	spDirectionalLight.SetUniform("vColor", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));

	glm::mat4 mView = cCamera.look();

	// The sky cube moves with the eye, so it never comes nearer. Drawn
	// first and without depth, it stays behind everything after it.
	spDirectionalLight.SetUniform("normalMatrix", glm::mat4(1.0f));
	spDirectionalLight.SetUniform("modelViewMatrix", glm::translate(mView, cCamera.vPosition));
	sbMainSkybox.RenderSkybox();

	glBindVertexArray(uiVAOs);
	spDirectionalLight.SetUniform("sunLight.fAmbientIntensity", 0.55f);

	// Ground
	tTextures[0].BindTexture(0);
	spDirectionalLight.SetUniform("normalMatrix", glm::mat4(1.0f));
	spDirectionalLight.SetUniform("modelViewMatrix", mView);
	glDrawArrays(GL_TRIANGLES, 36, 6);

	// A pyramid of 25 crates, column by column from the left, each from the
	// bottom up; neighbours are 0.02 apart.
	tTextures[1].BindTexture(0);
	for (int i = 1; i <= 9; i++)
	{
		int iHeight = i <= 5 ? i : 10 - i;
		for (int j = 0; j < iHeight; j++)
		{
			glm::mat4 mModel = glm::translate(glm::mat4(1.0f), glm::vec3(8.02f * i - 20.0f, 8.02f * j - 6.0f, -50.0f));
			mModel = glm::scale(mModel, glm::vec3(8.0f, 8.0f, 8.0f));
			spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
			spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
			glDrawArrays(GL_TRIANGLES, 0, 36);
		}
	}

	// Three rings behind the viewer, sharing their centre, at right angles
	// to each other.
	tTextures[2].BindTexture(0);
	glm::mat4 mRingBase = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 40.0f));

	glm::mat4 mModel = glm::rotate(mRingBase, fGlobalAngle, glm::vec3(0.0f, 1.0f, 0.0f));
	mModel = glm::scale(mModel, glm::vec3(1.1f, 1.1f, 1.1f));
	spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
	spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
	glDrawArrays(GL_TRIANGLES, 42, iTorusFaces * 3);

	mModel = glm::rotate(mRingBase, fGlobalAngle, glm::vec3(0.0f, 1.0f, 0.0f));
	mModel = glm::rotate(mModel, 1.5707964f, glm::vec3(1.0f, 0.0f, 0.0f));
	mModel = glm::scale(mModel, glm::vec3(1.05f, 1.05f, 1.05f));
	spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
	spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
	glDrawArrays(GL_TRIANGLES, 42, iTorusFaces * 3);

	mModel = glm::rotate(mRingBase, fGlobalAngle + 1.5707964f, glm::vec3(0.0f, 1.0f, 0.0f));
	spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
	spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
	glDrawArrays(GL_TRIANGLES, 42, iTorusFaces * 3);

	fGlobalAngle += appMain.sof(1.7453293f);

	// The held keys move the camera for the next frame.
	cCamera.update();

	// The web address over everything, 20 pixels from the bottom left.
	spFont2D.UseProgram();
	glDisable(GL_DEPTH_TEST);
	spFont2D.SetUniform("projectionMatrix", oglControl->GetOrthoMatrix(), 1);
	spFont2D.SetUniform("vColor", glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
	ftFont.print(AUTHOR_WEB_ADDRESS, 20, 20, -1);
	glEnable(GL_DEPTH_TEST);

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void ReleaseScene(void* lpParam)
{
	for (int i = 0; i < 3; i++)
		tTextures[i].ReleaseTexture();
	sbMainSkybox.ReleaseSkybox();

	spDirectionalLight.DeleteProgram();
	spFont2D.DeleteProgram();
	for (int i = 0; i < 4; i++)
		shShaders[i].DeleteShader();

	ftFont.ReleaseFont();

	glDeleteVertexArrays(1, &uiVAOs);
	vboSceneObjects.ReleaseVBO();
}

// Relative motion of our own window turns the camera; one pixel is one
// degree.
void MouseMotion(SDL_Event* event)
{
	if (event->motion.windowID == SDL_GetWindowID(appMain.hWindow))
		cCamera.RotateWithMouse((float)event->motion.xrel, (float)event->motion.yrel);
}
