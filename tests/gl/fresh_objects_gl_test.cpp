// Framework objects built where the storage already holds the names of
// live GL objects, as a stack or heap object may: a failed load and the
// release after it must leave everybody else's objects alone. The lessons'
// module-level objects start zeroed anyway; these do not.
#include <algorithm>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "GLTestEnvironment.h"
#include "SceneObjects.h"
#include "FreeTypeFont.h"
#include "Shaders.h"
#include "Skybox.h"
#include "Texture.h"
#include "VertexBufferObject.h"

namespace {

const std::string sShaderDir = SHADER_DIR;

// The scene, alive while the objects under test come and go.
CSceneObjects scene;

const std::vector<SceneObject>& Scene()
{
	if (scene.vObjects.empty())
		scene.Create(2);
	return scene.vObjects;
}

GLuint SceneProgram()
{
	for (const SceneObject& o : Scene())
		if (std::string(o.sKind) == "program")
			return o.uiName;
	return 0;
}

// Builds a T over storage whose every word holds the name, hands it to the
// test, destroys it, and checks that the whole scene still exists. Plain
// `new T` default-initialises, as a local variable does: `new T()` would
// zero the storage first and hide the fault.
template <class T, class F>
void OverEverySceneName(const char* sClass, F fnUse)
{
	std::set<GLuint> names;
	for (const SceneObject& o : Scene())
		names.insert(o.uiName);
	for (GLuint uiName : names)
	{
		SCOPED_TRACE(std::string(sClass) + " over storage holding " + std::to_string(uiName));
		void* pStorage = ::operator new(sizeof(T));
		std::fill_n((GLuint*)pStorage, sizeof(T) / sizeof(GLuint), uiName);
		// The filled words must really be in memory when the constructor runs.
		asm volatile("" : : "r"(pStorage) : "memory");
		T* pObject = new (pStorage) T;
		fnUse(*pObject);
		pObject->~T();
		::operator delete(pStorage);
		while (glGetError() != GL_NO_ERROR) {} // the failed objects' own errors

		EXPECT_TRUE(scene.Intact());
	}
}

TEST(FreshObjects, ABufferReleasedBeforeItsCreationDeletesNothing)
{
	OverEverySceneName<CVertexBufferObject>("CVertexBufferObject", [](CVertexBufferObject& vbo) {
		EXPECT_EQ(vbo.uiBufferID, 0u);
		EXPECT_EQ(vbo.iReservedSize, 0);
		EXPECT_EQ(vbo.iBindTarget, 0);
		EXPECT_FALSE(vbo.bUploaded);
		vbo.ReleaseVBO();
	});
}

TEST(FreshObjects, ATextureWhoseLoadFailedTouchesNoOtherTextureOrSampler)
{
	OverEverySceneName<CTexture>("CTexture", [](CTexture& t) {
		EXPECT_EQ(t.uiTextureID, 0u);
		EXPECT_EQ(t.uiSamplerID, 0u);
		EXPECT_FALSE(t.bHasMipmaps);
		EXPECT_EQ(t.GetMinificationFilter(), 0);
		EXPECT_EQ(t.GetMagnificationFilter(), 0);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(t.LoadTexture2D("no/such/image.jpg", true));
		testing::internal::GetCapturedStderr();
		// What a scene does next, regardless of the result.
		t.SetFiltering(MagNearest, MinNearest);
		t.BindTexture(0);
		t.ReleaseTexture();
	});
}

TEST(FreshObjects, AShaderThatNeverCompiledAndAProgramNeverCreatedFailAndDeleteNothing)
{
	OverEverySceneName<CShader>("CShader", [](CShader& sh) {
		EXPECT_FALSE(sh.IsLoaded());
		EXPECT_EQ(sh.GetShaderID(), 0u);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(sh.LoadShader("no/such/shader.vert", GL_VERTEX_SHADER));
		testing::internal::GetCapturedStderr();
		sh.DeleteShader();
	});

	// No shader object is made for a type GL does not know, so the status
	// query fails: that must read as a failed compile.
	CShader shBadType;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(shBadType.LoadShader(sShaderDir + "/ortho2D.vert", 0));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		"Could not compile shader from file " + sShaderDir + "/ortho2D.vert\nOpenGL Shader Info Log:\n\n");
	EXPECT_FALSE(shBadType.IsLoaded());
	while (glGetError() != GL_NO_ERROR) {}

	glUseProgram(SceneProgram());
	OverEverySceneName<CShaderProgram>("CShaderProgram", [](CShaderProgram& sp) {
		EXPECT_EQ(sp.GetProgramID(), 0u);
		CShader shUnloaded;
		EXPECT_FALSE(sp.AddShaderToProgram(&shUnloaded));
		EXPECT_FALSE(sp.LinkProgram()); // no CreateProgram: there is nothing to link
		sp.UseProgram();
		GLint iCurrent = 0;
		glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
		EXPECT_EQ((GLuint)iCurrent, SceneProgram());
		sp.DeleteProgram();
	});
	glUseProgram(0);
}

TEST(FreshObjects, AFontWhoseLoadFailedReleasesNothing)
{
	OverEverySceneName<CFreeTypeFont>("CFreeTypeFont", [](CFreeTypeFont& ft) {
		EXPECT_FALSE(ft.bReady);
		EXPECT_EQ(ft.uiVAOGlyphs, 0u);
		EXPECT_EQ(ft.vboGlyphQuads.uiBufferID, 0u);
		for (int c = 0; c < 256; c++)
		{
			ASSERT_EQ(ft.tGlyphTextures[c].uiTextureID, 0u) << "code " << c;
			ASSERT_EQ(ft.tGlyphTextures[c].uiSamplerID, 0u) << "code " << c;
		}
		testing::internal::CaptureStderr();
		EXPECT_FALSE(ft.LoadFont("no/such/font.otf", 32));
		testing::internal::GetCapturedStderr();
		ft.ReleaseFont();
	});
}

TEST(FreshObjects, ASkyboxReleasedUnloadedOrWithoutItsImagesDeletesOnlyItsOwn)
{
	OverEverySceneName<CSkybox>("CSkybox", [](CSkybox& sb) {
		EXPECT_EQ(sb.uiVAOFaces, 0u);
		EXPECT_EQ(sb.vboFaces.uiBufferID, 0u);
		sb.ReleaseSkybox();
	});
	OverEverySceneName<CSkybox>("CSkybox", [](CSkybox& sb) {
		testing::internal::CaptureStderr();
		sb.LoadSkybox("no/such/sky/", "ft.jpg", "bk.jpg", "lf.jpg", "rt.jpg", "up.jpg", "dn.jpg");
		testing::internal::GetCapturedStderr();
		EXPECT_NE(sb.uiVAOFaces, 0u);
		sb.ReleaseSkybox();
	});
}

} // namespace
