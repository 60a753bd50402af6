#include "OpenGLApp.h"
#include "Shaders.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

void ReleaseScene(void* lpParam);
void keyboard(SDL_Event* event);

const CAppOptions appOptions = {
	"04.) Going 3D With Transformations - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true,  // Escape quits
	false, // no relative mouse mode
	keyboard, NULL, ReleaseScene
};

// A pyramid without a base: four side triangles, apex red on every face.
float fPyramid[36];
float fPyramidColor[36];

GLuint uiVBO[2]; // positions, colours
GLuint uiVAO;

CShader shVertex, shFragment;
CShaderProgram spMain;

float fRotationAngle = 0.0f; // radians, never wrapped

bool bShowFPS = false;
bool bVerticalSync = true; // the context starts with swap interval 1

void InitScene(void* lpParam)
{
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

	const glm::vec3 vApex(0.0f, 5.0f, 0.0f);
	const glm::vec3 vFrontLeft(-3.0f, 0.0f, 3.0f), vFrontRight(3.0f, 0.0f, 3.0f);
	const glm::vec3 vBackLeft(-3.0f, 0.0f, -3.0f), vBackRight(3.0f, 0.0f, -3.0f);
	const glm::vec3 vRed(1.0f, 0.0f, 0.0f), vGreen(0.0f, 1.0f, 0.0f), vBlue(0.0f, 0.0f, 1.0f);

	// Front, back, left, right; each base corner keeps one colour on both
	// faces that meet there.
	const glm::vec3 vPositions[12] = {
		vApex, vFrontLeft, vFrontRight,
		vApex, vBackRight, vBackLeft,
		vApex, vBackLeft, vFrontLeft,
		vApex, vFrontRight, vBackRight,
	};
	const glm::vec3 vColors[12] = {
		vRed, vGreen, vBlue,
		vRed, vGreen, vBlue,
		vRed, vBlue, vGreen,
		vRed, vBlue, vGreen,
	};
	for (int i = 0; i < 12; i++)
		for (int j = 0; j < 3; j++)
		{
			fPyramid[i * 3 + j] = vPositions[i][j];
			fPyramidColor[i * 3 + j] = vColors[i][j];
		}

	glGenVertexArrays(1, &uiVAO);
	glGenBuffers(2, uiVBO);
	glBindVertexArray(uiVAO);

	glBindBuffer(GL_ARRAY_BUFFER, uiVBO[0]);
	glBufferData(GL_ARRAY_BUFFER, 36 * sizeof(float), fPyramid, GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, 0);

	glBindBuffer(GL_ARRAY_BUFFER, uiVBO[1]);
	glBufferData(GL_ARRAY_BUFFER, 36 * sizeof(float), fPyramidColor, GL_STATIC_DRAW);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, 0);

	shVertex.LoadShader("data/shaders/shader.vert", GL_VERTEX_SHADER);
	shFragment.LoadShader("data/shaders/shader.frag", GL_FRAGMENT_SHADER);

	// The one program stays current for the whole run.
	spMain.CreateProgram();
	spMain.AddShaderToProgram(&shVertex);
	spMain.AddShaderToProgram(&shFragment);
	spMain.LinkProgram();
	spMain.UseProgram();

	glEnable(GL_DEPTH_TEST);
	glClearDepth(1.0);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glBindVertexArray(uiVAO);

	int iModelViewLoc = glGetUniformLocation(spMain.GetProgramID(), "modelViewMatrix");
	int iProjectionLoc = glGetUniformLocation(spMain.GetProgramID(), "projectionMatrix");
	glUniformMatrix4fv(iProjectionLoc, 1, GL_FALSE, glm::value_ptr(*oglControl->GetProjectionMatrix()));

	const glm::mat4 mView = glm::lookAt(glm::vec3(0.0f, 15.0f, 40.0f), glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
	const float a = fRotationAngle;
	const float s = sinf(a);
	glm::mat4 mCurrent;

	// Spinning in the middle.
	mCurrent = glm::rotate(mView, a, glm::vec3(0.0f, 1.0f, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 0, 12);

	// Left and right, moving up and down against each other.
	mCurrent = glm::translate(mView, glm::vec3(-20.0f, 10.0f * s, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 0, 12);

	mCurrent = glm::translate(mView, glm::vec3(20.0f, -10.0f * s, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 0, 12);

	// Above, swinging from side to side while tumbling.
	mCurrent = glm::translate(mView, glm::vec3(20.0f * s, 10.0f, 0.0f));
	mCurrent = glm::rotate(mCurrent, a, glm::vec3(1.0f, 0.0f, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 0, 12);

	// Below, pulsing between one and two times its size, turning about all axes.
	mCurrent = glm::translate(mView, glm::vec3(0.0f, -10.0f, 0.0f));
	mCurrent = glm::scale(mCurrent, glm::vec3(1.5f + 0.5f * s));
	mCurrent = glm::rotate(mCurrent, a, glm::vec3(1.0f, 0.0f, 0.0f));
	mCurrent = glm::rotate(mCurrent, a, glm::vec3(0.0f, 1.0f, 0.0f));
	mCurrent = glm::rotate(mCurrent, a, glm::vec3(0.0f, 0.0f, 1.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 0, 12);

	fRotationAngle += appMain.sof(2.0943952f); // 120 degrees per second

	if (bShowFPS)
	{
		char sBuffer[64];
		snprintf(sBuffer, sizeof(sBuffer), "FPS: %d, V-Sync: %s", oglControl->GetFPS(), bVerticalSync ? "On" : "Off");
		SDL_SetWindowTitle(appMain.hWindow, sBuffer);
	}

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void keyboard(SDL_Event* event)
{
	switch (event->key.keysym.sym)
	{
	case SDLK_F2:
		bShowFPS = !bShowFPS;
		// Switched on, the next rendered frame writes the frame-rate line.
		if (!bShowFPS)
			SDL_SetWindowTitle(appMain.hWindow, appOptions.sTitle.c_str());
		break;
	case SDLK_F3:
		bVerticalSync = !bVerticalSync;
		// The title shows the state asked for, even if the driver refuses it.
		appMain.oglControl.SetVerticalSynchronization(bVerticalSync ? 1 : 0);
		break;
	}
}

void ReleaseScene(void* lpParam)
{
	spMain.DeleteProgram();

	glDeleteBuffers(2, uiVBO);
	glDeleteVertexArrays(1, &uiVAO);

	shVertex.DeleteShader();
	shFragment.DeleteShader();
}
