/*
 * Links one text program on demand, shared by its callers, and readies GL state for drawing text.
 */
#include "TextFrame.h"

#include <glm/gtc/matrix_transform.hpp>

#include "SceneObjects.h"

namespace {

CShader shText[2];
CShaderProgram spText;

}

CShaderProgram& TextProgram()
{
	if (!shText[0].IsLoaded())
		LinkShaderPair(SHADER_DIR "/ortho2D.vert", SHADER_DIR "/font2D.frag", shText, spText);
	return spText;
}

void PrepareTextFrame(CFreeTypeFont& ft)
{
	CShaderProgram& sp = TextProgram();
	ft.SetShaderProgram(&sp);
	glViewport(0, 0, 1024, 700);
	glDisable(GL_DEPTH_TEST);
	glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	sp.UseProgram();
	// Same 1024 by 700 as the viewport, so one unit is one pixel from the bottom left.
	sp.SetUniform("projectionMatrix", glm::ortho(0.0f, 1024.0f, 0.0f, 700.0f));
	sp.SetUniform("vColor", glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}
