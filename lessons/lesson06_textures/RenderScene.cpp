/*
 * Fills a single vertex buffer with a cube, a pyramid and a ground quad, then draws each from its
 * own range of vertices with a gold or a snow texture. InitScene must run before RenderScene,
 * which relies on the vertex array, program and textures it left in the globals. Arrow keys
 * accelerate the two solids, and the resulting angles feed the next frame's matrices. F1 and F2
 * change how the textures are filtered, and the window title then names the filters in use.
 */
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "OpenGLApp.h"
#include "Shaders.h"
#include "Texture.h"
#include "VertexBufferObject.h"

// Declared ahead because appOptions stores pointers to these functions before they are defined.
void ReleaseScene(void* lpParam);
void keyboard(SDL_Event* event);

const CAppOptions appOptions = {
	"06.) Textures - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true,  // Escape quits
	false, // no relative mouse mode
	keyboard, NULL, ReleaseScene
};

// A unit cube centred on the origin: front, back, left, right, top, bottom.
glm::vec3 vCubeVertices[36] =
{
	glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f),
	glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f),

	glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f),
	glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f),

	glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, 0.5f),
	glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, -0.5f),

	glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
	glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, 0.5f, 0.5f),

	glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, 0.5f),
	glm::vec3(0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, 0.5f), glm::vec3(-0.5f, 0.5f, -0.5f),

	glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, -0.5f),
	glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, 0.5f),
};

// Every cube face shows the whole image; five times this tiles the ground.
glm::vec2 vCubeTexCoords[6] =
{
	glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(1.0f, 0.0f),
	glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f)
};

// Four side faces without a base, apex first in each.
glm::vec3 vPyramidVertices[12] =
{
	glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(-0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, 0.5f),
	glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, -0.5f),
	glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(-0.5f, -0.5f, -0.5f), glm::vec3(-0.5f, -0.5f, 0.5f),
	glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0.5f, -0.5f, 0.5f), glm::vec3(0.5f, -0.5f, -0.5f)
};

// One triangle's worth, in the vertex order of the pyramid faces: the apex takes the middle of the
// image's top edge, the base corners its two bottom corners.
glm::vec2 vPyramidTexCoords[3] =
{
	glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f)
};

// Already in world units, so it is drawn without a model transform. At y = -10 it stays clear of
// the turning cube, whose edges reach down to about -7.07 (5 times the square root of 2).
glm::vec3 vGround[6] =
{
	glm::vec3(-50, -10, -50), glm::vec3(50, -10, -50), glm::vec3(50, -10, 50),
	glm::vec3(50, -10, 50), glm::vec3(-50, -10, 50), glm::vec3(-50, -10, -50)
};

// Vertices 0-35 the cube, 36-47 the pyramid, 48-53 the ground; each is a
// position and a texture coordinate, 20 bytes.
CVertexBufferObject vboSceneObjects;
GLuint uiVAO;

CShader shVertex, shFragment;
CShaderProgram spMain;

CTexture tGold, tSnow;

// Radians, and signed radians per second.
float fRotationAngleCube = 0.0f, fRotationAnglePyramid = 0.0f;
float fCubeRotationSpeed = 0.0f, fPyramidRotationSpeed = 0.0f;

void InitScene(void* lpParam)
{
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

	vboSceneObjects.CreateVBO(0);
	glGenVertexArrays(1, &uiVAO);
	// Must be bound before the attribute calls below, since it is what records them, along with
	// the buffer each attribute reads from.
	glBindVertexArray(uiVAO);
	vboSceneObjects.BindVBO(GL_ARRAY_BUFFER);

	for (int i = 0; i < 36; i++)
	{
		vboSceneObjects.AddData(&vCubeVertices[i], sizeof(glm::vec3));
		// The six coordinates start again with every face: vertex 8, the third of the back face,
		// takes entry 2, which is (1, 0).
		vboSceneObjects.AddData(&vCubeTexCoords[i % 6], sizeof(glm::vec2));
	}
	for (int i = 0; i < 12; i++)
	{
		vboSceneObjects.AddData(&vPyramidVertices[i], sizeof(glm::vec3));
		vboSceneObjects.AddData(&vPyramidTexCoords[i % 3], sizeof(glm::vec2));
	}
	for (int i = 0; i < 6; i++)
	{
		vboSceneObjects.AddData(&vGround[i], sizeof(glm::vec3));
		glm::vec2 vCoord = vCubeTexCoords[i] * 5.0f; // the snow repeats five times along each edge
		vboSceneObjects.AddData(&vCoord, sizeof(glm::vec2));
	}

	// The order of the three loops above fixes the first-vertex numbers 0, 36 and 48 in
	// RenderScene; a change in one needs a change in the other.
	vboSceneObjects.UploadDataToGPU(GL_STATIC_DRAW);

	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3) + sizeof(glm::vec2), 0);
	glEnableVertexAttribArray(1);
	// With a buffer bound, the last argument is a byte offset, not an address. Texture coordinates
	// follow the 12 bytes of position, so vertex 36 has its position at byte 720 and its
	// coordinate at 732.
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec3) + sizeof(glm::vec2), (void*)sizeof(glm::vec3));

	shVertex.LoadShader("data/shaders/shader.vert", GL_VERTEX_SHADER);
	shFragment.LoadShader("data/shaders/shader.frag", GL_FRAGMENT_SHADER);

	spMain.CreateProgram();
	spMain.AddShaderToProgram(&shVertex);
	spMain.AddShaderToProgram(&shFragment);
	spMain.LinkProgram();
	spMain.UseProgram(); // current for the whole run

	glEnable(GL_DEPTH_TEST);
	glClearDepth(1.0);

	tGold.LoadTexture2D("data/textures/golddiag.jpg", true);
	tGold.SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);

	tSnow.LoadTexture2D("data/textures/snow.jpg", true);
	tSnow.SetFiltering(MagBilinear, MinBilinearOnClosestMipmap);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	// A name the linked program doesn't have gives -1, and glUniform calls silently ignore that
	// location.
	int iModelViewLoc = glGetUniformLocation(spMain.GetProgramID(), "modelViewMatrix");
	int iProjectionLoc = glGetUniformLocation(spMain.GetProgramID(), "projectionMatrix");
	glUniformMatrix4fv(iProjectionLoc, 1, GL_FALSE, glm::value_ptr(*oglControl->GetProjectionMatrix()));

	// The view alone, from a fixed camera. Each solid builds its own matrix from it in mCurrent,
	// so this one stays unchanged for the ground.
	glm::mat4 mModelView = glm::lookAt(glm::vec3(0, 12, 27), glm::vec3(0, 0, 0), glm::vec3(0.0f, 1.0f, 0.0f));
	glm::mat4 mCurrent;

	glBindVertexArray(uiVAO);

	int iSamplerLoc = glGetUniformLocation(spMain.GetProgramID(), "gSampler");
	// The sampler takes a texture unit number, not a texture id; 0 matches the BindTexture(0)
	// calls.
	glUniform1i(iSamplerLoc, 0);

	tGold.BindTexture(0);

	// The cube on the left turns about its X axis.
	mCurrent = glm::translate(mModelView, glm::vec3(-8.0f, 0.0f, 0.0f));
	// Each call multiplies on the right, so a vertex is rotated first, then scaled, then moved. A
	// corner at x = 0.5 goes to 5 and then to -3. Rotating after the move would swing the cube
	// around the scene's origin instead.
	mCurrent = glm::scale(mCurrent, glm::vec3(10.0f, 10.0f, 10.0f));
	mCurrent = glm::rotate(mCurrent, fRotationAngleCube, glm::vec3(1.0f, 0.0f, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 0, 36);

	// The pyramid on the right turns about its Y axis.
	mCurrent = glm::translate(mModelView, glm::vec3(8.0f, 0.0f, 0.0f));
	mCurrent = glm::scale(mCurrent, glm::vec3(10.0f, 10.0f, 10.0f));
	mCurrent = glm::rotate(mCurrent, fRotationAnglePyramid, glm::vec3(0.0f, 1.0f, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mCurrent));
	glDrawArrays(GL_TRIANGLES, 36, 12);

	tSnow.BindTexture(0);

	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mModelView));
	glDrawArrays(GL_TRIANGLES, 48, 6);

	// A held arrow key changes a speed by pi/3 radians per second every
	// second, so the speeds keep their values once the key is let go.
	const Uint8* keys = SDL_GetKeyboardState(NULL);
	// In a frame of 1/60 second this is about 0.01745. Two seconds of holding a key adds about
	// 2.09 radians per second, and it takes the opposite key for as long to stop again.
	float fStep = appMain.sof(1.0471976f);
	if (keys[SDL_SCANCODE_UP])
		fCubeRotationSpeed -= fStep;
	if (keys[SDL_SCANCODE_DOWN])
		fCubeRotationSpeed += fStep;
	if (keys[SDL_SCANCODE_LEFT])
		fPyramidRotationSpeed -= fStep;
	if (keys[SDL_SCANCODE_RIGHT])
		fPyramidRotationSpeed += fStep;

	// The solids are already drawn by now, so the new angles show in the next frame.
	fRotationAngleCube += appMain.sof(fCubeRotationSpeed);
	fRotationAnglePyramid += appMain.sof(fPyramidRotationSpeed);

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void DisplayTextureFiltersInfo()
{
	const char* sMagFilters[] = {"Nearest", "Bilinear"};
	const char* sMinFilters[] = {"Nearest", "Bilinear", "Nearest on closest mipmap", "Bilinear on closest mipmap", "Trilinear"};
	char buf[256];
	// Reading tSnow is enough, as the textures share their filters. The magnification value
	// indexes its table directly, while the minification value is first made relative to
	// MinNearest; both tables must follow the order of the filter constants.
	snprintf(buf, sizeof(buf), "Mag. Filter: %s, Min. Filter: %s",
		sMagFilters[tSnow.GetMagnificationFilter()], sMinFilters[tSnow.GetMinificationFilter() - MinNearest]);
	SDL_SetWindowTitle(appMain.hWindow, buf);
}

// F1 toggles the magnification filter, F2 cycles the minification filter;
// both textures always share the pair.
void keyboard(SDL_Event* event)
{
	switch (event->key.keysym.sym)
	{
	case SDLK_F1:
		// Adding 1 modulo 2 swaps the values 0 and 1.
		tGold.SetFiltering((tGold.GetMagnificationFilter() + 1) % 2, tGold.GetMinificationFilter());
		tSnow.SetFiltering((tSnow.GetMagnificationFilter() + 1) % 2, tSnow.GetMinificationFilter());
		DisplayTextureFiltersInfo();
		break;
	case SDLK_F2:
	{
		// Worked out once, before either texture changes, so that both get the same value.
		// MinTrilinear is the last in the cycle and wraps to MinNearest.
		int iNewMinFilter = tSnow.GetMinificationFilter() == MinTrilinear ? MinNearest : tSnow.GetMinificationFilter() + 1;
		tSnow.SetFiltering(tSnow.GetMagnificationFilter(), iNewMinFilter);
		tGold.SetFiltering(tGold.GetMagnificationFilter(), iNewMinFilter);
		DisplayTextureFiltersInfo();
		break;
	}
	}
}

void ReleaseScene(void* lpParam)
{
	// The program is still current here, and OpenGL puts off deleting a current program until it
	// is no longer in use; shaders attached to it last as long.
	spMain.DeleteProgram();

	shVertex.DeleteShader();
	shFragment.DeleteShader();

	vboSceneObjects.ReleaseVBO();
	glDeleteVertexArrays(1, &uiVAO);

	tGold.ReleaseTexture();
	tSnow.ReleaseTexture();
}
