/*
 * Builds a set of live GL objects and later tells whether other code deleted or altered them. A
 * table pairs each kind of object with an existence check and a reader for one state value. Create
 * makes the objects, lists them in vObjects and then records each one's value; Intact walks that
 * list, checking existence first and then comparing the value read now with the recorded one. All
 * of it needs a current GL context, and Release must come before a second Create.
 */
#include "SceneObjects.h"

namespace {

// Each kind with the bit of state that a stray call on a reused name
// would change first.
struct GLKind
{
	const char* sKind;
	GLboolean (*fnIs)(GLuint);
	GLint (*fnState)(GLuint);
};

// The readers start from -1, which remains when GL rejects the query, since a failed query writes
// nothing.
const GLKind glKinds[] = {
	{"texture", [](GLuint n) { return glIsTexture(n); }, [](GLuint n) {
		GLint iWidth = -1;
		// Reading leaves GL_TEXTURE_2D unbound on the active unit, so a caller must bind its own
		// texture again.
		glBindTexture(GL_TEXTURE_2D, n);
		glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
		glBindTexture(GL_TEXTURE_2D, 0);
		return iWidth;
	}},
	{"sampler", [](GLuint n) { return glIsSampler(n); }, [](GLuint n) {
		GLint iFilter = -1;
		glGetSamplerParameteriv(n, GL_TEXTURE_MAG_FILTER, &iFilter);
		return iFilter;
	}},
	{"buffer", [](GLuint n) { return glIsBuffer(n); }, [](GLuint n) {
		GLint iSize = -1;
		// The copy target is used so that neither the GL_ARRAY_BUFFER binding nor a vertex array's
		// element buffer is disturbed.
		glBindBuffer(GL_COPY_READ_BUFFER, n);
		glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &iSize);
		glBindBuffer(GL_COPY_READ_BUFFER, 0);
		return iSize;
	}},
	{"vertex array", [](GLuint n) { return glIsVertexArray(n); }, [](GLuint n) {
		GLint iCurrent = 0, iBuffer = -1;
		// The attribute query acts on the bound vertex array, so the caller's binding is
		// remembered and put back.
		glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &iCurrent);
		glBindVertexArray(n);
		glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &iBuffer);
		glBindVertexArray(iCurrent);
		return iBuffer;
	}},
	{"shader", [](GLuint n) { return glIsShader(n); }, [](GLuint n) {
		GLint iStatus = -1;
		glGetShaderiv(n, GL_COMPILE_STATUS, &iStatus);
		return iStatus;
	}},
	{"program", [](GLuint n) { return glIsProgram(n); }, [](GLuint n) {
		GLint iStatus = -1;
		glGetProgramiv(n, GL_LINK_STATUS, &iStatus);
		return iStatus;
	}},
};

const GLKind* KindNamed(const std::string& sKind)
{
	for (const GLKind& k : glKinds)
		if (sKind == k.sKind)
			return &k;
	// An unknown kind fails the running test, and the NULL makes GLObjectExists answer false.
	ADD_FAILURE() << "no GL object kind " << sKind;
	return NULL;
}

}

bool GLObjectExists(const std::string& sKind, GLuint uiName)
{
	const GLKind* pKind = KindNamed(sKind);
	return pKind && pKind->fnIs(uiName) == GL_TRUE;
}

void LinkShaderPair(const std::string& sVertexFile, const std::string& sFragmentFile,
	CShader shShaders[2], CShaderProgram& sp)
{
	EXPECT_TRUE(shShaders[0].LoadShader(sVertexFile, GL_VERTEX_SHADER));
	EXPECT_TRUE(shShaders[1].LoadShader(sFragmentFile, GL_FRAGMENT_SHADER));
	sp.CreateProgram();
	sp.AddShaderToProgram(&shShaders[0]);
	sp.AddShaderToProgram(&shShaders[1]);
	EXPECT_TRUE(sp.LinkProgram());
}

void CSceneObjects::Create(int iCount)
{
	// A row of 4 RGB texels takes 12 bytes, a multiple of GL's default row alignment of 4, so no
	// padding is expected.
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
		// This stores the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so both must
		// be bound by now.
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, (void*)0);
		vObjects.push_back({"texture", tTextures[i].uiTextureID, 0});
		vObjects.push_back({"sampler", tTextures[i].uiSamplerID, 0});
		vObjects.push_back({"buffer", vboBuffers[i].uiBufferID, 0});
		vObjects.push_back({"vertex array", uiVAOs[i], 0});
	}
	glBindVertexArray(0);
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	LinkShaderPair(SHADER_DIR "/ortho2D.vert", SHADER_DIR "/font2D.frag", shShaders, spProgram);
	vObjects.push_back({"shader", shShaders[0].GetShaderID(), 0});
	vObjects.push_back({"shader", shShaders[1].GetShaderID(), 0});
	vObjects.push_back({"program", spProgram.GetProgramID(), 0});
	// Values are read only once everything is built, replacing the 0 placeholders.
	for (SceneObject& o : vObjects)
		o.iState = KindNamed(o.sKind)->fnState(o.uiName);
	EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The closing assignment also empties vObjects, to which Create only appends; otherwise deleted
// names would be reported as lost.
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
		// A lost object is counted once and its state is not read, as its name is no longer valid.
		if (!GLObjectExists(o.sKind, o.uiName))
		{
			iLost++;
			sFaults += std::string("\n  ") + o.sKind + " " + std::to_string(o.uiName) + " is gone";
		}
		else if (KindNamed(o.sKind)->fnState(o.uiName) != o.iState)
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
