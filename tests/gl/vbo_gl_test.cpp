// The buffer object against the real context: what reaches the GL store.
#include <vector>

#include "GLTestEnvironment.h"
#include "VertexBufferObject.h"
#include "ExactFloats.h"

namespace {

// Stages bytes in a CVertexBufferObject, uploads them and asks GL for the size and content of the
// resulting store. The calls run in the order create, bind, add, upload, release, and an object
// can go round again after its release. The two helpers bind the buffer to GL_ARRAY_BUFFER and
// leave it bound.
GLint BufferSize(GLuint uiBuffer)
{
	glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
	GLint iSize = -1;
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &iSize);
	return iSize;
}

std::vector<float> BufferFloats(GLuint uiBuffer, int iCount)
{
	// The -1 filler occurs in no expected data, so a read that GL refuses, such as one past the
	// end of the store, cannot pass as a match.
	std::vector<float> v(iCount, -1.0f);
	glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
	glGetBufferSubData(GL_ARRAY_BUFFER, 0, iCount * sizeof(float), v.data());
	return v;
}

// Module-level like every buffer of the lessons, so its names start at 0.
CVertexBufferObject vboTest;

TEST(VertexBufferObject, UploadsTheStagedBytesOnceAndASecondUploadEmptiesTheStore)
{
	vboTest.CreateVBO(0);
	EXPECT_NE(vboTest.uiBufferID, 0u);
	EXPECT_EQ(vboTest.iReservedSize, 0);
	vboTest.BindVBO(GL_ARRAY_BUFFER);
	EXPECT_EQ(vboTest.iBindTarget, GL_ARRAY_BUFFER);

	float fPosition[3] = {1, 2, 3}, fTexCoord[2] = {4, 5};
	vboTest.AddData(fPosition, sizeof(fPosition));
	vboTest.AddData(fTexCoord, 0); // stages nothing
	vboTest.AddData(fTexCoord, sizeof(fTexCoord));
	// 12 bytes of position, none from the empty call and 8 of texture coordinate.
	EXPECT_EQ(vboTest.vData.size(), 20u);
	EXPECT_FALSE(vboTest.bUploaded);

	vboTest.UploadDataToGPU(GL_STATIC_DRAW);
	EXPECT_TRUE(vboTest.bUploaded);
	EXPECT_TRUE(vboTest.vData.empty());
	EXPECT_EQ(BufferSize(vboTest.uiBufferID), 20);
	EXPECT_EXACT_EQ(BufferFloats(vboTest.uiBufferID, 5), (std::vector<float>{1, 2, 3, 4, 5}));
	GLint iUsage = 0;
	// Asks about the buffer that BufferFloats left bound.
	glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &iUsage);
	EXPECT_EQ(iUsage, GL_STATIC_DRAW);

	// The first upload emptied vData, so this one replaces the 20-byte store with one of size 0.
	vboTest.UploadDataToGPU(GL_STATIC_DRAW);
	EXPECT_EQ(BufferSize(vboTest.uiBufferID), 0) << "nothing staged since the first upload";
	EXPECT_TRUE(vboTest.bUploaded);

	vboTest.ReleaseVBO();
	EXPECT_FALSE(vboTest.bUploaded);
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(VertexBufferObject, AnEmptyFirstUploadGivesAnEmptyStore)
{
	CVertexBufferObject vbo;
	vbo.CreateVBO(0);
	vbo.BindVBO(GL_ARRAY_BUFFER);
	vbo.UploadDataToGPU(GL_STATIC_DRAW);
	EXPECT_TRUE(vbo.bUploaded);
	EXPECT_TRUE(glIsBuffer(vbo.uiBufferID));
	EXPECT_EQ(BufferSize(vbo.uiBufferID), 0);
	vbo.ReleaseVBO();
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(VertexBufferObject, ReleaseDeletesTheNameAndLeavesTheObjectReusable)
{
	CVertexBufferObject vbo;
	vbo.CreateVBO(0);
	// GL counts a generated name as a buffer only once it has been bound. Without this, the
	// glIsBuffer check after the release would be false in any case.
	vbo.BindVBO(GL_ARRAY_BUFFER);
	float fOld[2] = {7, 8};
	vbo.AddData(fOld, sizeof(fOld));
	GLuint uiOld = vbo.uiBufferID;
	vbo.ReleaseVBO();
	EXPECT_FALSE(glIsBuffer(uiOld));
	EXPECT_TRUE(vbo.vData.empty()) << "bytes staged before the release are dropped";

	vbo.CreateVBO(64);
	EXPECT_EQ(vbo.iReservedSize, 64);
	// Reserving sets capacity, not size, so the 64 bytes do not count as staged data.
	EXPECT_GE(vbo.vData.capacity(), 64u);
	vbo.BindVBO(GL_ARRAY_BUFFER);
	float fNew[3] = {9, 10, 11};
	vbo.AddData(fNew, sizeof(fNew));
	vbo.UploadDataToGPU(GL_STATIC_DRAW);
	EXPECT_TRUE(glIsBuffer(vbo.uiBufferID));
	// Leftover bytes from before the release would show here as 7 and 8 ahead of the new values.
	EXPECT_EXACT_EQ(BufferFloats(vbo.uiBufferID, 3), (std::vector<float>{9, 10, 11}));
	vbo.ReleaseVBO();
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

} // namespace
