#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "OpenGLApp.h"
#include "Shaders.h"
#include "Texture.h"
#include "VertexBufferObject.h"
#include "WalkingCamera.h"
#include "static_geometry.h"

#include "RenderScene.h"

void ReleaseScene(void* lpParam);

const CAppOptions appOptions = {
	"08.) Simple Lighting - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true,  // Escape quits
	false, // no relative mouse mode
	NULL, NULL,
	ReleaseScene
};

CVertexBufferObject vboSceneObjects;
GLuint uiVAOs;

CShader shVertex;
CShader shFragment;
CShaderProgram spDirectionalLight;

CTexture tTextures[4]; // ground, crates, tori, sun

CWalkingCamera cCamera;

int iTorusFaces1; // the small tori
int iTorusFaces2; // the sun

float fGlobalAngle;
float fSunAngle = 0.7853982f; // from +X towards +Y: 45 degrees above the horizon

// The sun circles the origin in the vertical XY plane.
glm::vec3 SunPosition(float fAngle)
{
	double dSine = sin(double(fAngle)), dCosine = cos(double(fAngle));
	return glm::vec3(70.0 * dCosine, 70.0 * dSine, 0.0);
}

// The light travels from the sun towards the origin.
glm::vec3 SunLightDirection(float fAngle)
{
	glm::vec3 vSunPos = SunPosition(fAngle);
	return -vSunPos / glm::length(vSunPos);
}

// The higher the sun, the brighter the sky; black once it has set.
float SkyFactor(float fAngle)
{
	double dFactor = 0.9 * sin(double(fAngle));
	return dFactor > 0.0 ? float(dFactor) : 0.0f;
}

void InitScene(void* lpParam)
{
	// One buffer of lit vertices (position, texture coordinate, normal)
	// holds every object of the scene, one after another.
	vboSceneObjects.CreateVBO(0);
	glGenVertexArrays(1, &uiVAOs);
	glBindVertexArray(uiVAOs);
	vboSceneObjects.BindVBO(GL_ARRAY_BUFFER);

	// The crate: vertices 0 to 35, one normal per face.
	for (int i = 0; i < 36; i++)
	{
		vboSceneObjects.AddData(&vCubeVertices[i], sizeof(glm::vec3));
		vboSceneObjects.AddData(&vCubeTexCoords[i % 6], sizeof(glm::vec2));
		vboSceneObjects.AddData(&vCubeNormals[i / 6], sizeof(glm::vec3));
	}

	// The ground: vertices 36 to 41, its image repeated ten times along
	// each edge. The crate above keeps its coordinates of 0 to 1.
	glm::vec3 vGroundNormal(0.0f, 1.0f, 0.0f);
	for (int i = 0; i < 6; i++)
	{
		vboSceneObjects.AddData(&vGround[i], sizeof(glm::vec3));
		vCubeTexCoords[i] *= 10.0f;
		vboSceneObjects.AddData(&vCubeTexCoords[i], sizeof(glm::vec2));
		vboSceneObjects.AddData(&vGroundNormal, sizeof(glm::vec3));
	}

	// The small torus from vertex 42, the sun torus right after it.
	iTorusFaces1 = GenerateTorus(vboSceneObjects, 7.0f, 2.0f, 20, 20);
	iTorusFaces2 = GenerateTorus(vboSceneObjects, 10.0f, 6.0f, 10, 10);

	vboSceneObjects.UploadDataToGPU(GL_STATIC_DRAW);

	glEnableVertexAttribArray(0); // position
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
	glEnableVertexAttribArray(1); // texture coordinate
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, (void*)12);
	glEnableVertexAttribArray(2); // normal
	glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 32, (void*)20);

	shVertex.LoadShader("data/shaders/shader.vert", GL_VERTEX_SHADER);
	shFragment.LoadShader("data/shaders/shader.frag", GL_FRAGMENT_SHADER);

	spDirectionalLight.CreateProgram();
	spDirectionalLight.AddShaderToProgram(&shVertex);
	spDirectionalLight.AddShaderToProgram(&shFragment);
	spDirectionalLight.LinkProgram();

	std::string sTextureNames[] = {"ground.jpg", "box.jpg", "rust.jpg", "sun.jpg"};
	for (int i = 0; i < 4; i++)
	{
		tTextures[i].LoadTexture2D("data/textures/" + sTextureNames[i], true);
		tTextures[i].SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);
	}

	glEnable(GL_DEPTH_TEST);
	glClearDepth(1.0);

	cCamera = CWalkingCamera(glm::vec3(0.0f, 3.0f, -20.0f), glm::vec3(0.0f, 3.0f, -19.0f), glm::vec3(0.0f, 1.0f, 0.0f), 35.0f);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	spDirectionalLight.UseProgram();
	glBindVertexArray(uiVAOs);

	glm::vec3 vSunPos = SunPosition(fSunAngle);

	// Takes effect at the next frame's clear: the sky lags one frame behind.
	float fSky = SkyFactor(fSunAngle);
	glClearColor(0.0f, fSky, fSky, 1.0f);

	spDirectionalLight.SetUniform("sunLight.vColor", glm::vec3(1.0f, 1.0f, 1.0f));
	spDirectionalLight.SetUniform("sunLight.fAmbientIntensity", 0.25f);
	spDirectionalLight.SetUniform("sunLight.vDirection", SunLightDirection(fSunAngle));

	spDirectionalLight.SetUniform("projectionMatrix", oglControl->GetProjectionMatrix(), 1);
	glm::mat4 mView = cCamera.look();

	spDirectionalLight.SetUniform("gSampler", 0);
	spDirectionalLight.SetUniform("vColor", glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));

	// Normals go to world space through the model matrix alone; the light
	// direction is in world space too, so lighting ignores the camera.
	glm::mat4 mModel = glm::mat4(1.0f);
	spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
	spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
	tTextures[0].BindTexture(0);
	glDrawArrays(GL_TRIANGLES, 36, 6);

	tTextures[1].BindTexture(0);
	for (int i = 0; i < 5; i++)
	{
		float fX = i % 2 == 0 ? -15.0f : 15.0f;
		float fZ = 50.0f - 25.0f * i;
		mModel = glm::translate(glm::mat4(1.0f), glm::vec3(fX, 0.0f, fZ));
		mModel = glm::scale(mModel, glm::vec3(8.0f, 8.0f, 8.0f));
		// Scaling shrinks the normals to 1/8; the shader normalises them again.
		spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
		spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
		glDrawArrays(GL_TRIANGLES, 0, 36);
	}

	// The tori stand opposite the crates, each turned 30 degrees further.
	tTextures[2].BindTexture(0);
	for (int i = 0; i < 5; i++)
	{
		float fX = i % 2 == 0 ? 15.0f : -15.0f;
		float fZ = 50.0f - 25.0f * i;
		mModel = glm::translate(glm::mat4(1.0f), glm::vec3(fX, 0.0f, fZ));
		mModel = glm::rotate(mModel, fGlobalAngle + i * 0.5235988f, glm::vec3(0.0f, 1.0f, 0.0f));
		spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
		spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
		glDrawArrays(GL_TRIANGLES, 42, iTorusFaces1 * 3);
	}

	// The sun glows: nearly all of its light is ambient. The next frame
	// sets 0.25 again.
	tTextures[3].BindTexture(0);
	mModel = glm::translate(glm::mat4(1.0f), vSunPos);
	spDirectionalLight.SetUniform("sunLight.fAmbientIntensity", 0.8f);
	spDirectionalLight.SetUniform("normalMatrix", glm::transpose(glm::inverse(mModel)));
	spDirectionalLight.SetUniform("modelViewMatrix", mView * mModel);
	glDrawArrays(GL_TRIANGLES, 42 + iTorusFaces1 * 3, iTorusFaces2 * 3);

	fGlobalAngle += appMain.sof(1.7453293f); // 100 degrees per second

	cCamera.update();

	// Left and Right move the sun by 45 degrees per second; held together
	// they cancel.
	const Uint8* bKeys = SDL_GetKeyboardState(NULL);
	if (bKeys[SDL_SCANCODE_LEFT])
		fSunAngle -= appMain.sof(0.7853982f);
	if (bKeys[SDL_SCANCODE_RIGHT])
		fSunAngle += appMain.sof(0.7853982f);

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void ReleaseScene(void* lpParam)
{
	for (int i = 0; i < 4; i++)
		tTextures[i].ReleaseTexture();

	spDirectionalLight.DeleteProgram();

	shFragment.DeleteShader();
	shVertex.DeleteShader();

	glDeleteVertexArrays(1, &uiVAOs);
	vboSceneObjects.ReleaseVBO();
}
