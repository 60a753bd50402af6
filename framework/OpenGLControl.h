/*
 * Call order matters here: InitSDL2 comes before the window exists, InitOpenGL after it, then
 * Render once per frame, and ReleaseOpenGLControl last.
 */
#pragma once

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <glm/glm.hpp>

// The window's OpenGL context: attributes, creation, GLEW, the scene
// callbacks, the projection matrices, frame counting and presentation.
class COpenGLControl
{
public:
	COpenGLControl();

	bool InitGLEW();
	bool InitOpenGL(SDL_Window* window, void (*init)(void*), void (*render)(void*), void (*release)(void*), void* param);
	bool InitSDL2(int major, int minor);

	void ResizeOpenGLViewportFull();
	void SetProjection3D(float fov, float aspect, float zNear, float zFar);
	void SetOrtho2D(int width, int height);

	// These point into the object, so later projection changes show through a kept pointer.
	glm::mat4* GetProjectionMatrix();
	glm::mat4* GetOrthoMatrix();

	// Render does not present the frame; the render callback has to call this.
	void SwapBuffersM();
	void Render(void* param);
	void ReleaseOpenGLControl(void* param);

	bool SetVerticalSynchronization(int enable);

	int GetFPS();
	int GetViewportWidth();
	int GetViewportHeight();

	SDL_Window* hWindow;
	SDL_GLContext glContext;
	bool bGlewInitialized;

	// Frames counted in the last closed window, 0 until one closes.
	int iFPS;
	int iFPSCount;
	Uint32 uiLastFPSUpdate;

	glm::mat4 mProjection;
	glm::mat4 mOrtho;

	int iViewportWidth, iViewportHeight;

	void (*fnInitScene)(void*);
	void (*fnRenderScene)(void*);
	void (*fnReleaseScene)(void*);
};
