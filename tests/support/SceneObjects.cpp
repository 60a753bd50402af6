#include "SceneObjects.h"

namespace {

// The state that a stray call on a reused name would change first.
GLint TextureWidth(GLuint n)
{
	GLint iWidth = -1;
	glBindTexture(GL_TEXTURE_2D, n);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
	glBindTexture(GL_TEXTURE_2D, 0);
	return iWidth;
}

GLint SamplerMagFilter(GLuint n)
{
	GLint iFilter = -1;
	glGetSamplerParameteriv(n, GL_TEXTURE_MAG_FILTER, &iFilter);
	return iFilter;
}

GLint BufferSize(GLuint n)
{
	GLint iSize = -1;
	glBindBuffer(GL_COPY_READ_BUFFER, n);
	glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &iSize);
	glBindBuffer(GL_COPY_READ_BUFFER, 0);
	return iSize;
}

GLint VertexArrayBuffer(GLuint n)
{
	GLint iCurrent = 0, iBuffer = -1;
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &iCurrent);
	glBindVertexArray(n);
	glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &iBuffer);
	glBindVertexArray(iCurrent);
	return iBuffer;
}

GLint ShaderCompiled(GLuint n)
{
	GLint iStatus = -1;
	glGetShaderiv(n, GL_COMPILE_STATUS, &iStatus);
	return iStatus;
}

GLint ProgramLinked(GLuint n)
{
	GLint iStatus = -1;
	glGetProgramiv(n, GL_LINK_STATUS, &iStatus);
	return iStatus;
}

}

bool GLObjectExists(const std::string& sKind, GLuint uiName)
{
	const struct { const char* sKind; GLboolean (*fnIs)(GLuint); } kinds[] = {
		{"texture", [](GLuint n) { return glIsTexture(n); }},
		{"sampler", [](GLuint n) { return glIsSampler(n); }},
		{"buffer", [](GLuint n) { return glIsBuffer(n); }},
		{"vertex array", [](GLuint n) { return glIsVertexArray(n); }},
		{"shader", [](GLuint n) { return glIsShader(n); }},
		{"program", [](GLuint n) { return glIsProgram(n); }},
	};
	for (const auto& k : kinds)
		if (sKind == k.sKind)
			return k.fnIs(uiName) == GL_TRUE;
	ADD_FAILURE() << "no GL object kind " << sKind;
	return false;
}

void CSceneObjects::Create(int iCount, const std::string& sShaderDir)
{
	unsigned char bTexels[4 * 4 * 3] = {};
	tTextures.resize(iCount);
	vboBuffers.resize(iCount);
	uiVAOs.resize(iCount);
	glGenVertexArrays(iCount, uiVAOs.data());
	for (int i = 0; i < iCount; i++)
	{
		tTextures[i].CreateFromData(bTexels, 4, 4, GL_RGB, false);
		tTextures[i].SetFiltering(MagBilinear, MinBilinear);
		glBindVertexArray(uiVAOs[i]);
		vboBuffers[i].CreateVBO(0);
		vboBuffers[i].BindVBO(GL_ARRAY_BUFFER);
		vboBuffers[i].AddData(bTexels, sizeof(bTexels));
		vboBuffers[i].UploadDataToGPU(GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, (void*)0);
		vObjects.push_back({"texture", tTextures[i].uiTextureID, TextureWidth, 0});
		vObjects.push_back({"sampler", tTextures[i].uiSamplerID, SamplerMagFilter, 0});
		vObjects.push_back({"buffer", vboBuffers[i].uiBufferID, BufferSize, 0});
		vObjects.push_back({"vertex array", uiVAOs[i], VertexArrayBuffer, 0});
	}
	glBindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	EXPECT_TRUE(shShaders[0].LoadShader(sShaderDir + "/ortho2D.vert", GL_VERTEX_SHADER));
	EXPECT_TRUE(shShaders[1].LoadShader(sShaderDir + "/font2D.frag", GL_FRAGMENT_SHADER));
	spProgram.CreateProgram();
	spProgram.AddShaderToProgram(&shShaders[0]);
	spProgram.AddShaderToProgram(&shShaders[1]);
	EXPECT_TRUE(spProgram.LinkProgram());
	vObjects.push_back({"shader", shShaders[0].GetShaderID(), ShaderCompiled, 0});
	vObjects.push_back({"shader", shShaders[1].GetShaderID(), ShaderCompiled, 0});
	vObjects.push_back({"program", spProgram.GetProgramID(), ProgramLinked, 0});
	for (SceneObject& o : vObjects)
		o.iState = o.fnState(o.uiName);
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

void CSceneObjects::Release()
{
	for (CTexture& t : tTextures)
		t.ReleaseTexture();
	for (CVertexBufferObject& vbo : vboBuffers)
		vbo.ReleaseVBO();
	glDeleteVertexArrays((GLsizei)uiVAOs.size(), uiVAOs.data());
	spProgram.DeleteProgram();
	shShaders[0].DeleteShader();
	shShaders[1].DeleteShader();
	*this = CSceneObjects();
}

::testing::AssertionResult CSceneObjects::Intact() const
{
	std::string sFaults;
	int iLost = 0, iChanged = 0;
	for (const SceneObject& o : vObjects)
	{
		if (!GLObjectExists(o.sKind, o.uiName))
		{
			iLost++;
			sFaults += std::string("\n  ") + o.sKind + " " + std::to_string(o.uiName) + " is gone";
		}
		else if (o.fnState(o.uiName) != o.iState)
		{
			iChanged++;
			sFaults += std::string("\n  ") + o.sKind + " " + std::to_string(o.uiName) + " was changed";
		}
	}
	if (iLost == 0 && iChanged == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << iLost << " of the scene's " << vObjects.size()
		<< " objects lost, " << iChanged << " changed:" << sFaults;
}
