#include "OpenGLApp.h"
#include "Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

void ReleaseScene(void* lpParam);

const CAppOptions appOptions = {
	"05.) Indexed Drawing - Tutorial by Darvenic (" AUTHOR_WEB_ADDRESS ")",
	SDL_GL_CONTEXT_PROFILE_CORE,
	true,  // Escape quits
	false, // no relative mouse mode
	NULL, NULL, ReleaseScene
};

GLuint uiVBOHeightmapData; // 16 vertex positions
GLuint uiVBOIndices;       // 26 strip indices
GLuint uiVAOHeightmap;

CShader shVertex, shFragment;
CShaderProgram spMain;

float fRotationAngle = 0.0f; // radians, never wrapped

// Heights of the 4 by 4 vertices, row by row from z = -20 to z = 20.
const float fHeights[4][4] = {
	{ 4.0f, 2.0f, 3.0f, 1.0f },
	{ 3.0f, 5.0f, 8.0f, 2.0f },
	{ 7.0f, 10.0f, 12.0f, 6.0f },
	{ 4.0f, 6.0f, 8.0f, 3.0f },
};

// 16 names no vertex: it ends one strip so that no triangle joins the
// last vertex of a strip to the first of the next.
const GLuint uiRestartIndex = 16;

// Three strips, each alternating between two neighbouring rows.
const GLuint uiIndices[26] = {
	0, 4, 1, 5, 2, 6, 3, 7, uiRestartIndex,
	4, 8, 5, 9, 6, 10, 7, 11, uiRestartIndex,
	8, 12, 9, 13, 10, 14, 11, 15,
};

// Column or row i of the grid at c * 40 / 3 - 20: the integer part first,
// so that one division rounds once and the inner lines come out as the
// floats nearest to -20/3 and 20/3.
float GridCoordinate(int i)
{
	return float(40 * i - 60) / 3.0f;
}

void InitScene(void* lpParam)
{
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

	glGenVertexArrays(1, &uiVAOHeightmap);
	glGenBuffers(1, &uiVBOHeightmapData);
	glBindVertexArray(uiVAOHeightmap);
	glBindBuffer(GL_ARRAY_BUFFER, uiVBOHeightmapData);

	// A square of side 40 about the origin, three cells along each axis.
	glm::vec3 vHeightmapData[16];
	for (int i = 0; i < 16; i++)
	{
		int iRow = i / 4, iColumn = i % 4;
		vHeightmapData[i] = glm::vec3(GridCoordinate(iColumn), fHeights[iRow][iColumn], GridCoordinate(iRow));
	}

	glBufferData(GL_ARRAY_BUFFER, sizeof(vHeightmapData), vHeightmapData, GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, 0);

	// Bound while the vertex array is, so that the element buffer becomes
	// part of its state.
	glGenBuffers(1, &uiVBOIndices);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiVBOIndices);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(uiIndices), uiIndices, GL_STATIC_DRAW);

	glEnable(GL_PRIMITIVE_RESTART);
	glPrimitiveRestartIndex(uiRestartIndex);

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
	glBindVertexArray(uiVAOHeightmap);

	int iModelViewLoc = glGetUniformLocation(spMain.GetProgramID(), "modelViewMatrix");
	int iProjectionLoc = glGetUniformLocation(spMain.GetProgramID(), "projectionMatrix");
	glUniformMatrix4fv(iProjectionLoc, 1, GL_FALSE, glm::value_ptr(*oglControl->GetProjectionMatrix()));

	glm::mat4 mModelView = glm::lookAt(glm::vec3(0.0f, 60.0f, 30.0f), glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
	mModelView = glm::rotate(mModelView, fRotationAngle, glm::vec3(0.0f, 1.0f, 0.0f));
	glUniformMatrix4fv(iModelViewLoc, 1, GL_FALSE, glm::value_ptr(mModelView));

	// The vertex array brings the element buffer with it.
	glBindVertexArray(uiVAOHeightmap);
	glDrawElements(GL_TRIANGLE_STRIP, 26, GL_UNSIGNED_INT, 0);

	fRotationAngle += appMain.sof(0.5235988f); // 30 degrees per second

	oglControl->SwapBuffersM();

	ReportOpenGLError("RenderScene", false);
}

void ReleaseScene(void* lpParam)
{
	spMain.DeleteProgram();

	glDeleteBuffers(1, &uiVBOHeightmapData);
	glDeleteBuffers(1, &uiVBOIndices);
	glDeleteVertexArrays(1, &uiVAOHeightmap);

	shVertex.DeleteShader();
	shFragment.DeleteShader();
}
