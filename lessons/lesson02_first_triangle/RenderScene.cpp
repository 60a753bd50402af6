#include "OpenGLApp.h"

const CAppOptions appOptions = {
	"02.) First Triangle - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_COMPATIBILITY,
	false, // Escape does not quit
	false, // no relative mouse mode
	NULL, NULL, NULL
};

// Normalised device coordinates: no matrix is applied, so both shapes keep
// their place relative to the window whatever its size.
float fTriangle[9];
float fQuad[12]; // triangle-strip order

GLuint uiVBO[2];

void InitScene(void* lpParam)
{
	glClearColor(0.0f, 0.5f, 1.0f, 1.0f);

	fTriangle[0] = -0.4f; fTriangle[1] = 0.1f; fTriangle[2] = 0.0f;
	fTriangle[3] = 0.4f;  fTriangle[4] = 0.1f; fTriangle[5] = 0.0f;
	fTriangle[6] = 0.0f;  fTriangle[7] = 0.7f; fTriangle[8] = 0.0f;

	fQuad[0] = -0.2f; fQuad[1] = -0.1f; fQuad[2] = 0.0f;   // top left
	fQuad[3] = -0.2f; fQuad[4] = -0.6f; fQuad[5] = 0.0f;   // bottom left
	fQuad[6] = 0.2f;  fQuad[7] = -0.1f; fQuad[8] = 0.0f;   // top right
	fQuad[9] = 0.2f;  fQuad[10] = -0.6f; fQuad[11] = 0.0f; // bottom right

	// One vertex array, bound for the whole run.
	GLuint uiVAO;
	glGenVertexArrays(1, &uiVAO);
	glBindVertexArray(uiVAO);

	glGenBuffers(2, uiVBO);

	glBindBuffer(GL_ARRAY_BUFFER, uiVBO[0]);
	glBufferData(GL_ARRAY_BUFFER, 9 * sizeof(float), fTriangle, GL_STATIC_DRAW);

	glBindBuffer(GL_ARRAY_BUFFER, uiVBO[1]);
	glBufferData(GL_ARRAY_BUFFER, 12 * sizeof(float), fQuad, GL_STATIC_DRAW);

	ReportOpenGLError("InitScene", true);
}

void RenderScene(void* lpParam)
{
	COpenGLControl* oglControl = (COpenGLControl*)lpParam;

	glClear(GL_COLOR_BUFFER_BIT);

	// Without a shader program the compatibility profile draws generic
	// attribute 0 as the position, in the current colour (white).
	glEnableVertexAttribArray(0);

	glBindBuffer(GL_ARRAY_BUFFER, uiVBO[0]);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, 0);
	glDrawArrays(GL_TRIANGLES, 0, 3);

	glBindBuffer(GL_ARRAY_BUFFER, uiVBO[1]);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, 0);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}
