// Lesson 05's buffers as its InitScene leaves them: the test program is
// linked with the lesson's scene, so opening the window runs that InitScene
// (from the lesson's run folder, where its shaders are).
#include <vector>

#include "GLTestEnvironment.h"
#include "ExactFloats.h"

extern GLuint uiVBOHeightmapData, uiVBOIndices, uiVAOHeightmap;

namespace {

template <class T>
std::vector<T> BufferContents(GLenum target, GLuint uiBuffer, int iCount)
{
	glBindBuffer(target, uiBuffer);
	GLint iSize = -1;
	glGetBufferParameteriv(target, GL_BUFFER_SIZE, &iSize);
	EXPECT_EQ(iSize, (GLint)(iCount * sizeof(T)));
	std::vector<T> v(iCount);
	glGetBufferSubData(target, 0, iCount * sizeof(T), v.data());
	return v;
}

TEST(Lesson05Heightmap, UploadsTheGridAtTheNearestFloatsOfItsThirds)
{
	// -20/3 and 20/3 as the nearest floats; c * 40.0f / 3.0f - 20.0f gives
	// -6.66666698 and 6.66666603 instead.
	const float fLines[4] = {-20.0f, -6.6666665f, 6.6666665f, 20.0f};
	const float fHeights[16] = {4, 2, 3, 1, 3, 5, 8, 2, 7, 10, 12, 6, 4, 6, 8, 3};
	glBindVertexArray(0); // the element buffer binding belongs to the vertex array
	std::vector<float> v = BufferContents<float>(GL_ARRAY_BUFFER, uiVBOHeightmapData, 48);
	for (int i = 0; i < 16; i++)
	{
		EXPECT_EXACT_EQ(v[3 * i], fLines[i % 4]) << "x of vertex " << i;
		EXPECT_EXACT_EQ(v[3 * i + 1], fHeights[i]) << "y of vertex " << i;
		EXPECT_EXACT_EQ(v[3 * i + 2], fLines[i / 4]) << "z of vertex " << i;
	}
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(Lesson05Heightmap, TheVertexArrayHoldsThePositionsAndTheThreeRestartedStrips)
{
	glBindVertexArray(uiVAOHeightmap);
	GLint iElements = 0, iEnabled = 0, iComponents = 0, iStride = -1, iSource = 0;
	glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &iElements);
	EXPECT_EQ((GLuint)iElements, uiVBOIndices);
	glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &iEnabled);
	glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &iComponents);
	glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &iStride);
	glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &iSource);
	EXPECT_EQ(iEnabled, GL_TRUE);
	EXPECT_EQ(iComponents, 3);
	EXPECT_EQ(iStride, 0);
	EXPECT_EQ((GLuint)iSource, uiVBOHeightmapData);

	const std::vector<GLuint> vExpected = {
		0, 4, 1, 5, 2, 6, 3, 7, 16,
		4, 8, 5, 9, 6, 10, 7, 11, 16,
		8, 12, 9, 13, 10, 14, 11, 15};
	EXPECT_EQ(BufferContents<GLuint>(GL_ELEMENT_ARRAY_BUFFER, uiVBOIndices, 26), vExpected);
	GLint iRestart = -1;
	glGetIntegerv(GL_PRIMITIVE_RESTART_INDEX, &iRestart);
	EXPECT_EQ(iRestart, 16);
	EXPECT_TRUE(glIsEnabled(GL_PRIMITIVE_RESTART));
	glBindVertexArray(0);
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
