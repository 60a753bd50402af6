#include "OpenGLControl.h"
#include "OpenGLApp.h"

#include <iostream>

#include <glm/gtc/matrix_transform.hpp>

COpenGLControl::COpenGLControl()
	: hWindow(NULL), glContext(NULL), bGlewInitialized(false),
	  iFPS(0), iFPSCount(0), uiLastFPSUpdate(0),
	  mProjection(1.0f), mOrtho(1.0f),
	  iViewportWidth(0), iViewportHeight(0),
	  fnInitScene(NULL), fnRenderScene(NULL), fnReleaseScene(NULL)
{
}

bool COpenGLControl::InitGLEW()
{
	if (bGlewInitialized)
		return true;

	glewExperimental = GL_TRUE;
	bool bResult = true;
	if (glewInit() != GLEW_OK)
	{
		std::cerr << "Couldn't initialize GLEW!\n";
		bResult = false;
	}
	// GLEW may leave an error behind while it probes the entry points;
	// it is not the scene's, so it must not show in the scene's report.
	glGetError();

	bGlewInitialized = true;
	return bResult;
}

bool COpenGLControl::InitOpenGL(SDL_Window* window, void (*init)(void*), void (*render)(void*), void (*release)(void*), void* param)
{
	hWindow = window;
	glContext = SDL_GL_CreateContext(window);
	if (glContext == NULL)
	{
		std::cerr << "Error creating OpenGL Context\n";
		return false;
	}

	SDL_GL_SetSwapInterval(1);

	const GLubyte* version = glGetString(GL_VERSION);
	std::cout << "OpenGL Version: " << (version ? (const char*)version : "") << std::endl;

	if (!InitGLEW())
		return false;

	fnInitScene = init;
	fnRenderScene = render;
	fnReleaseScene = release;

	if (init != NULL)
		init(param);

	return true;
}

bool COpenGLControl::InitSDL2(int major, int minor)
{
	// Without video the attributes below would be dropped, and SDL_CreateWindow
	// would start video on its own with default attributes: a context of
	// the wrong profile, and a failure that looked like success.
	if (SDL_Init(SDL_INIT_VIDEO) != 0)
		return false;

	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
	SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, appOptions.iProfileMask);

	return true;
}

void COpenGLControl::ResizeOpenGLViewportFull()
{
	if (hWindow == NULL)
		return;

	int w, h;
	SDL_GetWindowSize(hWindow, &w, &h);
	glViewport(0, 0, w, h);
	iViewportWidth = w;
	iViewportHeight = h;
}

void COpenGLControl::SetProjection3D(float fov, float aspect, float zNear, float zFar)
{
	mProjection = glm::perspective(fov, aspect, zNear, zFar);
}

void COpenGLControl::SetOrtho2D(int width, int height)
{
	mOrtho = glm::ortho(0.0f, float(width), 0.0f, float(height));
}

glm::mat4* COpenGLControl::GetProjectionMatrix()
{
	return &mProjection;
}

glm::mat4* COpenGLControl::GetOrthoMatrix()
{
	return &mOrtho;
}

void COpenGLControl::SwapBuffersM()
{
	SDL_GL_SwapWindow(hWindow);
}

void COpenGLControl::Render(void* param)
{
	Uint32 uiNow = SDL_GetTicks();
	// Windows stay on a 1000 ms grid from tick 0, so a late frame closes
	// one window only and the count catches up over the next frames.
	if (Uint32(uiNow - uiLastFPSUpdate) > 1000)
	{
		iFPS = iFPSCount;
		iFPSCount = 0;
		uiLastFPSUpdate += 1000;
	}

	if (fnRenderScene != NULL)
		fnRenderScene(param);

	iFPSCount++;
}

void COpenGLControl::ReleaseOpenGLControl(void* param)
{
	if (fnReleaseScene != NULL)
		fnReleaseScene(param);

	SDL_GL_DeleteContext(glContext);
	SDL_DestroyWindow(hWindow);
	SDL_Quit();

	hWindow = NULL;
}

bool COpenGLControl::SetVerticalSynchronization(int enable)
{
	return SDL_GL_SetSwapInterval(enable) == 0;
}

int COpenGLControl::GetFPS()
{
	return iFPS;
}

int COpenGLControl::GetViewportWidth()
{
	return iViewportWidth;
}

int COpenGLControl::GetViewportHeight()
{
	return iViewportHeight;
}
