// CShader and CShaderProgram against the real driver. A few GL entry points
// are wrapped (through GLEW's function pointers) to see exactly what the
// classes hand to GL; the wrappers always call the driver's functions.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/gtc/type_ptr.hpp>

#include "GLTestEnvironment.h"
#include "Shaders.h"
#include "TempFolder.h"
#include "ExactFloats.h"

namespace {

// What glShaderSource received on its last call.
int iSourceCount = -1;
// Holds copies, because the caller's strings need not outlive the call.
std::vector<std::string> vSourcePieces;
// Counts every call that goes through GLEW's pointers, the tests' own direct calls included. SetUp
// zeroes them, and a test that calls GL itself must allow for that or reset them.
int iCreateShaderCalls, iDeleteShaderCalls, iDeleteProgramCalls, iUniformLookups;

// The driver's functions, saved by SetUp. The spies forward to them and TearDown puts them back.
PFNGLSHADERSOURCEPROC pfnShaderSource;
PFNGLCREATESHADERPROC pfnCreateShader;
PFNGLDELETESHADERPROC pfnDeleteShader;
PFNGLDELETEPROGRAMPROC pfnDeleteProgram;
PFNGLGETUNIFORMLOCATIONPROC pfnGetUniformLocation;

// Records one call and passes it on unchanged. With a null lengths array each string ends at its
// terminator; otherwise the given length decides. A count of 0 leaves the list empty but sets
// iSourceCount to 0, which differs from -1, no call at all.
void GLAPIENTRY SpyShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths)
{
	iSourceCount = count;
	vSourcePieces.clear();
	for (int i = 0; i < count; i++)
		vSourcePieces.push_back(lengths ? std::string(strings[i], lengths[i]) : std::string(strings[i]));
	pfnShaderSource(shader, count, strings, lengths);
}

GLuint GLAPIENTRY SpyCreateShader(GLenum type)
{
	iCreateShaderCalls++;
	return pfnCreateShader(type);
}

// Counts the request to delete, not the actual freeing: GL keeps a shader that is still attached
// to a program.
void GLAPIENTRY SpyDeleteShader(GLuint shader)
{
	iDeleteShaderCalls++;
	pfnDeleteShader(shader);
}

void GLAPIENTRY SpyDeleteProgram(GLuint program)
{
	iDeleteProgramCalls++;
	pfnDeleteProgram(program);
}

// Lets a test see how many name lookups one SetUniform call costs.
GLint GLAPIENTRY SpyGetUniformLocation(GLuint program, const GLchar* name)
{
	iUniformLookups++;
	return pfnGetUniformLocation(program, name);
}

// Standard output and standard error, at file-descriptor level, while it lives.
class CCapturedOutput
{
public:
	// Working on descriptors 1 and 2 instead of on the stream buffers also catches text that C
	// code or the driver writes.
	CCapturedOutput()
	{
		Redirect(1, iSavedOut, fOut);
		Redirect(2, iSavedErr, fErr);
	}
	// Covers a scope left without Finish, as when an ASSERT returns early. Restore sets fOut to
	// NULL, so output already finished is not restored a second time.
	~CCapturedOutput()
	{
		if (fOut)
			Finish();
	}
	// Ends the capture and fills sOut and sErr, which are empty until then. Call it at most once,
	// since it leaves both file pointers NULL and Restore needs an open file.
	void Finish()
	{
		// Text held by the C++ streams must move on first; the fflush in Restore reaches only the
		// stdio buffers.
		std::cout.flush();
		std::cerr.flush();
		sOut = Restore(1, iSavedOut, fOut);
		sErr = Restore(2, iSavedErr, fErr);
	}
	std::string sOut, sErr;

private:
	// Keeps a duplicate of the old target in saved, then makes fd refer to a temporary file. The
	// flush comes first so that text still waiting from before goes to the old target and not into
	// the capture.
	static void Redirect(int fd, int& saved, FILE*& file)
	{
		fflush(NULL);
		file = tmpfile();
		saved = dup(fd);
		dup2(fileno(file), fd);
	}
	// The flush must run while fd still refers to the temporary file, or the last text would go to
	// the real output. Only then is the old target put back and its duplicate closed.
	static std::string Restore(int fd, int saved, FILE*& file)
	{
		fflush(NULL);
		dup2(saved, fd);
		close(saved);
		std::string text;
		// The duplicated descriptor shares its file offset with file, so the writes have left it
		// at the end of the text.
		rewind(file);
		char buffer[4096];
		size_t n;
		while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
			text.append(buffer, n);
		fclose(file);
		// Tells the destructor that there is nothing left to restore.
		file = NULL;
		return text;
	}
	int iSavedOut, iSavedErr;
	FILE* fOut = NULL;
	FILE* fErr = NULL;
};

// Reads the source back from the driver. The reported length counts the terminator and is 0
// without a source, so the buffer has at least one character. Returning through c_str() drops the
// terminator: for "ab" the length is 3 and the result has 2 characters.
std::string ShaderSource(GLuint shader)
{
	GLint iLength = 0;
	glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &iLength);
	std::string text(iLength > 0 ? iLength : 1, '\0');
	glGetShaderSource(shader, (GLsizei)text.size(), NULL, &text[0]);
	return text.c_str();
}

// Sizes its buffer from the driver's reported length, so the log comes back whole and can be held
// against the shortened one that LoadShader prints.
std::string FullInfoLog(GLuint shader)
{
	GLint iLength = 0;
	glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &iLength);
	std::string text(iLength > 0 ? iLength : 1, '\0');
	glGetShaderInfoLog(shader, (GLsizei)text.size(), NULL, &text[0]);
	return text.c_str();
}

// Links with sFragmentOk because neither stage passes a variable to the other, so no interface can
// mismatch.
const char* sVertexOk =
	"#version 330 core\n"
	"layout (location = 0) in vec3 inPosition;\n"
	"void main() { gl_Position = vec4(inPosition, 1.0); }\n";

const char* sFragmentOk =
	"#version 330 core\n"
	"out vec4 outColor;\n"
	"void main() { outColor = vec4(1.0); }\n";

// Puts the spies between the classes and the driver for each test and takes them out afterwards.
// Tests write their shader sources to the shared folder with WriteFile.
class ShadersTest : public SharedTempFolderTest<ShadersTest>
{
public:
	static constexpr const char* sTempPrefix = "shaders_gl_test.";

protected:
	// The driver's pointers must be saved before the spies go in. In the other order a spy would
	// be saved as its own target and would call itself without end.
	void SetUp() override
	{
		pfnShaderSource = __glewShaderSource;
		pfnCreateShader = __glewCreateShader;
		pfnDeleteShader = __glewDeleteShader;
		pfnDeleteProgram = __glewDeleteProgram;
		pfnGetUniformLocation = __glewGetUniformLocation;
		__glewShaderSource = SpyShaderSource;
		__glewCreateShader = SpyCreateShader;
		__glewDeleteShader = SpyDeleteShader;
		__glewDeleteProgram = SpyDeleteProgram;
		__glewGetUniformLocation = SpyGetUniformLocation;
		iSourceCount = -1;
		vSourcePieces.clear();
		iCreateShaderCalls = iDeleteShaderCalls = iDeleteProgramCalls = iUniformLookups = 0;
		// One call returns and clears one error, so the loop runs until none is left. The
		// GL_NO_ERROR check that ends a test then speaks of that test alone.
		while (glGetError() != GL_NO_ERROR) {}
	}
	// Later tests in the same process get the driver's functions back, and no program stays
	// current.
	void TearDown() override
	{
		__glewShaderSource = pfnShaderSource;
		__glewCreateShader = pfnCreateShader;
		__glewDeleteShader = pfnDeleteShader;
		__glewDeleteProgram = pfnDeleteProgram;
		__glewGetUniformLocation = pfnGetUniformLocation;
		glUseProgram(0);
	}

	// Binary mode keeps "\r\n" and "\n" as given. The temporary stream closes at the end of its
	// statement, so the file is complete before its path is returned. A name used again overwrites
	// the earlier file.
	static std::string WriteFile(const std::string& name, const std::string& text)
	{
		std::string path = Folder().File(name);
		std::ofstream(path, std::ios::binary) << text;
		return path;
	}
};

TEST_F(ShadersTest, SourceReachesGLInPiecesOfAtMost254Characters)
{
	// A 600-character line of code: a character lost or added where the
	// pieces meet would break the compile or the returned source.
	std::string sLongLine = "const float fSum = 0.0";
	// The start has 22 characters and each round adds 6, so the loop stops at 598. One space and
	// the semicolon then make 600. Stopping below 599 keeps the padding count from going negative.
	while (sLongLine.size() < 593)
		sLongLine += " + 1.0";
	sLongLine += std::string(599 - sLongLine.size(), ' ') + ";";
	ASSERT_EQ(sLongLine.size(), 600u);

	struct Case
	{
		const char* sName;
		std::string sText;
		// The count glShaderSource should receive. 0 also marks the case whose compile result is
		// left open.
		int iPieces;
	};
	const std::string sHead = "#version 330 core\n";
	const std::string sMain = "void main() { gl_Position = vec4(0.0); }\n";
	// The sums count the pieces of the version line, of the line under test and of the main line,
	// in that order.
	const Case cases[] = {
		// 600 characters and the newline: 254, 254 and 93.
		{ "long line", sHead + sLongLine + "\n" + sMain, 1 + 3 + 1 },
		// Exactly 254 characters: the newline is a piece of its own.
		{ "line of 254", sHead + "//" + std::string(252, 'x') + "\n" + sMain, 1 + 2 + 1 },
		{ "no final newline", sHead + "void main() { gl_Position = vec4(0.0); }", 2 },
		{ "CRLF kept as read", "#version 330 core\r\nvoid main() { gl_Position = vec4(0.0); }\r\n", 2 },
		// What an empty source gives is the driver's business.
		{ "empty file", "", 0 },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.sName);
		std::string sPath = WriteFile("pieces.vert", c.sText);
		CShader shShader;
		CCapturedOutput output;
		bool bResult = shShader.LoadShader(sPath, GL_VERTEX_SHADER);
		output.Finish();

		// Comes from the spy, so it is the count really handed to GL.
		EXPECT_EQ(iSourceCount, c.iPieces);
		std::string sJoined;
		for (const std::string& sPiece : vSourcePieces)
		{
			EXPECT_LE(sPiece.size(), 254u);
			EXPECT_FALSE(sPiece.empty());
			sJoined += sPiece;
		}
		// Joining without separators must give the file's text, so line ends have to travel inside
		// the pieces.
		EXPECT_EQ(sJoined, c.sText);
		EXPECT_EQ(ShaderSource(shShader.GetShaderID()), c.sText);

		GLint iStatus = -1;
		// Starting from -1 keeps a query that wrote nothing from passing as either status.
		glGetShaderiv(shShader.GetShaderID(), GL_COMPILE_STATUS, &iStatus);
		EXPECT_EQ(bResult, iStatus == GL_TRUE);
		EXPECT_EQ(shShader.IsLoaded(), bResult);
		if (c.iPieces > 0)
		{
			EXPECT_TRUE(bResult) << output.sErr;
			EXPECT_EQ(output.sErr, "");
		}
		EXPECT_EQ(output.sOut, "");
		shShader.DeleteShader();
	}
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShadersTest, MissingFileGivesOnlyTheLoadMessage)
{
	// The folder in this path does not exist either, so opening the file must fail.
	std::string sPath = Folder().File("no_such_dir/missing.frag");
	CShader shShader;
	CCapturedOutput output;
	bool bResult = shShader.LoadShader(sPath, GL_FRAGMENT_SHADER);
	output.Finish();

	EXPECT_FALSE(bResult);
	EXPECT_FALSE(shShader.IsLoaded());
	EXPECT_EQ(output.sErr, "Could not load file " + sPath + "\n");
	EXPECT_EQ(output.sOut, "");
	EXPECT_EQ(iCreateShaderCalls, 0);
	// Still the value from SetUp: glShaderSource was not called.
	EXPECT_EQ(iSourceCount, -1);

	// Nothing to attach, nothing to free.
	CShaderProgram spProgram;
	spProgram.CreateProgram();
	EXPECT_FALSE(spProgram.AddShaderToProgram(&shShader));
	GLint iAttached = -1;
	glGetProgramiv(spProgram.GetProgramID(), GL_ATTACHED_SHADERS, &iAttached);
	EXPECT_EQ(iAttached, 0);
	shShader.DeleteShader();
	EXPECT_EQ(iDeleteShaderCalls, 0);
	// This program was never linked, so DeleteProgram would skip it and the test frees it
	// directly.
	glDeleteProgram(spProgram.GetProgramID());
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShadersTest, CompileErrorWritesThreeLinesWithTheLogCutAt4095)
{
	// Every use of an undeclared name adds a line to the log.
	std::string sManyErrors = "#version 330 core\nvoid main() {\n";
	// The number makes each name different, so that the compiler has a new undeclared name to
	// report on each line.
	for (int i = 0; i < 300; i++)
		sManyErrors += "  gl_Position = vec4(undeclared_name_" + std::to_string(i) + ");\n";
	sManyErrors += "}\n";

	struct Case
	{
		const char* sName;
		std::string sText;
		bool bLongLog;
	};
	const Case cases[] = {
		{ "syntax error", "#version 330 core\nvoid main() { gl_Position = vec4(0.0) }\n", false },
		{ "log over 4095 characters", sManyErrors, true },
	};

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.sName);
		std::string sPath = WriteFile("broken.vert", c.sText);
		CShader shShader;
		CCapturedOutput output;
		bool bResult = shShader.LoadShader(sPath, GL_VERTEX_SHADER);
		output.Finish();

		EXPECT_FALSE(bResult);
		EXPECT_FALSE(shShader.IsLoaded());
		// The failed shader object still exists, so its log can be read back and the expected text
		// does not depend on the driver's wording.
		std::string sLog = FullInfoLog(shShader.GetShaderID());
		ASSERT_FALSE(sLog.empty());
		if (c.bLongLog)
		{
			// Checks the premise: with a shorter log the cut would not be tested.
			ASSERT_GT(sLog.size(), 4095u);
		}
		else
		{
			ASSERT_LT(sLog.size(), 4095u);
		}
		// For a log shorter than 4095 characters substr returns all of it, so one expectation
		// serves both cases.
		EXPECT_EQ(output.sErr, "Could not compile shader from file " + sPath + "\n"
			"OpenGL Shader Info Log:\n" + sLog.substr(0, 4095) + "\n");
		EXPECT_EQ(output.sOut, "");

		// The failed object is kept but never freed through the class.
		shShader.DeleteShader();
		EXPECT_EQ(iDeleteShaderCalls, 0);
		EXPECT_TRUE(glIsShader(shShader.GetShaderID()));
		glDeleteShader(shShader.GetShaderID());
		// The direct glDeleteShader call above went through the spy too and raised the count to 1,
		// which would fail the next case.
		iDeleteShaderCalls = 0;
	}
}

TEST_F(ShadersTest, FailedLinkLeavesThePreviousProgramCurrent)
{
	CShader shVertex, shFragment, shUnresolved;
	ASSERT_TRUE(shVertex.LoadShader(WriteFile("ok.vert", sVertexOk), GL_VERTEX_SHADER));
	ASSERT_TRUE(shFragment.LoadShader(WriteFile("ok.frag", sFragmentOk), GL_FRAGMENT_SHADER));
	// Compiles, but calls a function that no shader defines.
	ASSERT_TRUE(shUnresolved.LoadShader(WriteFile("unresolved.vert",
		"#version 330 core\nvec4 Nowhere();\nvoid main() { gl_Position = Nowhere(); }\n"), GL_VERTEX_SHADER));

	CShaderProgram spGood, spBad;
	spGood.CreateProgram();
	EXPECT_TRUE(spGood.AddShaderToProgram(&shVertex));
	EXPECT_TRUE(spGood.AddShaderToProgram(&shFragment));
	ASSERT_TRUE(spGood.LinkProgram());
	// Gives the failed program below something to displace.
	spGood.UseProgram();

	spBad.CreateProgram();
	// GL allows a shader to be attached to several programs, so both share this one.
	EXPECT_TRUE(spBad.AddShaderToProgram(&shUnresolved));
	EXPECT_TRUE(spBad.AddShaderToProgram(&shFragment));
	CCapturedOutput output;
	// A failed link is reported by the return value alone; the checks below expect no text.
	EXPECT_FALSE(spBad.LinkProgram());
	output.Finish();
	EXPECT_EQ(output.sErr, "");
	EXPECT_EQ(output.sOut, "");

	spBad.UseProgram();
	GLint iCurrent = 0;
	glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
	EXPECT_EQ(GLuint(iCurrent), spGood.GetProgramID());

	// spGood is still current, so GL only flags it and frees it once another program is current.
	// The single counted call is this one, since spBad never linked.
	spGood.DeleteProgram();
	spBad.DeleteProgram();
	EXPECT_EQ(iDeleteProgramCalls, 1);
	EXPECT_TRUE(glIsProgram(spBad.GetProgramID()));

	// A relink that succeeds opens the gate again.
	glDetachShader(spBad.GetProgramID(), shUnresolved.GetShaderID());
	spBad.AddShaderToProgram(&shVertex);
	EXPECT_TRUE(spBad.LinkProgram());
	spBad.UseProgram();
	glGetIntegerv(GL_CURRENT_PROGRAM, &iCurrent);
	EXPECT_EQ(GLuint(iCurrent), spBad.GetProgramID());

	// With no program current, the delete that follows can free spBad at once.
	glUseProgram(0);
	spBad.DeleteProgram();
	shVertex.DeleteShader();
	shFragment.DeleteShader();
	shUnresolved.DeleteShader();
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShadersTest, DeleteFreesOnceAndSkipsObjectsThatNeverCompiledOrLinked)
{
	// shNever is never loaded, so its DeleteShader is tried on an object without a GL shader.
	CShader shVertex, shFragment, shBroken, shNever;
	ASSERT_TRUE(shVertex.LoadShader(WriteFile("ok.vert", sVertexOk), GL_VERTEX_SHADER));
	ASSERT_TRUE(shFragment.LoadShader(WriteFile("ok.frag", sFragmentOk), GL_FRAGMENT_SHADER));
	{
		// Keeps the expected compile message out of the test's output; the destructor restores the
		// streams at the closing brace.
		CCapturedOutput quiet;
		EXPECT_FALSE(shBroken.LoadShader(WriteFile("bad.frag", "#version 330 core\nvoid main() {\n"), GL_FRAGMENT_SHADER));
	}

	CShaderProgram spLinked, spUnlinked, spFailed;
	spLinked.CreateProgram();
	spLinked.AddShaderToProgram(&shVertex);
	spLinked.AddShaderToProgram(&shFragment);
	ASSERT_TRUE(spLinked.LinkProgram());
	spUnlinked.CreateProgram();
	spFailed.CreateProgram();
	spFailed.AddShaderToProgram(&shBroken); // refused: never compiled
	ASSERT_FALSE(spFailed.LinkProgram()); // no shaders at all

	// Programs go before shaders, because GL only flags a shader that is still attached, and the
	// glIsShader checks below would then find it alive. The second round must do nothing.
	for (int i = 0; i < 2; i++)
	{
		spLinked.DeleteProgram();
		spUnlinked.DeleteProgram();
		spFailed.DeleteProgram();
	}
	// Of six DeleteProgram calls only the first on spLinked reaches GL.
	EXPECT_EQ(iDeleteProgramCalls, 1);
	EXPECT_FALSE(glIsProgram(spLinked.GetProgramID()));
	EXPECT_TRUE(glIsProgram(spUnlinked.GetProgramID()));
	EXPECT_TRUE(glIsProgram(spFailed.GetProgramID()));

	for (int i = 0; i < 2; i++)
	{
		shVertex.DeleteShader();
		shFragment.DeleteShader();
		shBroken.DeleteShader();
		shNever.DeleteShader();
	}
	// Of eight DeleteShader calls two reach GL, the first on shVertex and the first on shFragment.
	EXPECT_EQ(iDeleteShaderCalls, 2);
	EXPECT_FALSE(shVertex.IsLoaded());
	EXPECT_FALSE(glIsShader(shVertex.GetShaderID()));
	EXPECT_FALSE(glIsShader(shFragment.GetShaderID()));
	EXPECT_TRUE(glIsShader(shBroken.GetShaderID()));
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	// The class skipped these three objects, so the test frees them itself.
	glDeleteShader(shBroken.GetShaderID());
	glDeleteProgram(spUnlinked.GetProgramID());
	glDeleteProgram(spFailed.GetProgramID());
}

TEST_F(ShadersTest, SetUniformSetsEveryTypeByNameAndIgnoresUnknownNames)
{
	// Every uniform feeds gl_Position, and the loop reads both elements of each array. A linker
	// may drop a uniform that has no effect, and its name would then have no location.
	const char* sVertexUniforms =
		"#version 330 core\n"
		"uniform float fArray[2]; uniform float fValue;\n"
		"uniform vec2 v2Array[2]; uniform vec2 v2Value;\n"
		"uniform vec3 v3Array[2]; uniform vec3 v3Value;\n"
		"uniform vec4 v4Array[2]; uniform vec4 v4Value;\n"
		"uniform mat3 m3Array[2]; uniform mat3 m3Value;\n"
		"uniform mat4 m4Array[2]; uniform mat4 m4Value;\n"
		"uniform int iArray[2]; uniform int iValue;\n"
		"float Sum(vec2 v) { return v.x + v.y; }\n"
		"float Sum(vec3 v) { return v.x + v.y + v.z; }\n"
		"float Sum(vec4 v) { return v.x + v.y + v.z + v.w; }\n"
		"float Sum(mat3 m) { return Sum(m[0]) + Sum(m[1]) + Sum(m[2]); }\n"
		"float Sum(mat4 m) { return Sum(m[0]) + Sum(m[1]) + Sum(m[2]) + Sum(m[3]); }\n"
		"void main() {\n"
		"  float s = fValue + Sum(v2Value) + Sum(v3Value) + Sum(v4Value) + Sum(m3Value) + Sum(m4Value) + float(iValue);\n"
		"  for (int i = 0; i < 2; i++)\n"
		"    s += fArray[i] + Sum(v2Array[i]) + Sum(v3Array[i]) + Sum(v4Array[i]) + Sum(m3Array[i]) + Sum(m4Array[i]) + float(iArray[i]);\n"
		"  gl_Position = vec4(s);\n"
		"}\n";

	CShader shVertex, shFragment;
	ASSERT_TRUE(shVertex.LoadShader(WriteFile("uniforms.vert", sVertexUniforms), GL_VERTEX_SHADER));
	ASSERT_TRUE(shFragment.LoadShader(WriteFile("ok.frag", sFragmentOk), GL_FRAGMENT_SHADER));
	CShaderProgram spProgram;
	spProgram.CreateProgram();
	spProgram.AddShaderToProgram(&shVertex);
	spProgram.AddShaderToProgram(&shFragment);
	ASSERT_TRUE(spProgram.LinkProgram());
	spProgram.UseProgram();

	// Takes the values as a flat list of floats and turns them into the type of one SetUniform
	// overload. The pointer casts rely on the glm types being plain floats in a row: six floats
	// read as two vec3.
	typedef std::function<void(CShaderProgram&, const std::string&, std::vector<float>&)> Setter;
	struct Case
	{
		const char* sName;
		int iComponents; // per element
		int iCount;      // elements: 2 for the counted forms
		bool bInt;
		Setter fnSet;
	};
	// The names must match the uniforms declared in the shader above. Rows alternate between the
	// counted form and the single value.
	const Case cases[] = {
		{ "fArray", 1, 2, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, v.data(), 2); } },
		{ "fValue", 1, 1, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, v[0]); } },
		{ "v2Array", 2, 2, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, (glm::vec2*)v.data(), 2); } },
		{ "v2Value", 2, 1, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, glm::make_vec2(v.data())); } },
		{ "v3Array", 3, 2, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, (glm::vec3*)v.data(), 2); } },
		{ "v3Value", 3, 1, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, glm::make_vec3(v.data())); } },
		{ "v4Array", 4, 2, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, (glm::vec4*)v.data(), 2); } },
		{ "v4Value", 4, 1, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, glm::make_vec4(v.data())); } },
		{ "m3Array", 9, 2, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, (glm::mat3*)v.data(), 2); } },
		{ "m3Value", 9, 1, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, glm::make_mat3(v.data())); } },
		{ "m4Array", 16, 2, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, (glm::mat4*)v.data(), 2); } },
		{ "m4Value", 16, 1, false, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, glm::make_mat4(v.data())); } },
		{ "iArray", 1, 2, true, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) {
			// The list holds floats, so a real int array is built first. Whole numbers of this
			// size convert without loss.
			int i[2] = { int(v[0]), int(v[1]) };
			p.SetUniform(n, i, 2);
		} },
		{ "iValue", 1, 1, true, [](CShaderProgram& p, const std::string& n, std::vector<float>& v) { p.SetUniform(n, int(v[0])); } },
	};

	GLuint uiProgram = spProgram.GetProgramID();
	int iRow = 0;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.sName);
		iRow++;
		// Distinct values, column-major for the matrices.
		std::vector<float> fValues, fOther;
		for (int i = 0; i < c.iComponents * c.iCount; i++)
		{
			// Each row has its own range: v3Array is row 5 and gets 500.25 to 505.25. At most 32
			// values fit in a step of 100, so no two rows share a value. A quarter is exact in
			// binary, which allows an exact comparison, and the integer rows leave it out.
			fValues.push_back(c.bInt ? float(iRow * 100 + i) : iRow * 100 + i + 0.25f);
			// Negative, so a write under the unknown name could not pass for a right value.
			fOther.push_back(-1.0f - i);
		}

		// Reading back below also looks names up through the spy, so the count starts again for
		// each row.
		iUniformLookups = 0;
		c.fnSet(spProgram, c.sName, fValues);
		EXPECT_EQ(iUniformLookups, 1);
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

		// A name the program lacks changes nothing.
		c.fnSet(spProgram, std::string("unknown_") + c.sName, fOther);
		// The unknown name is looked up too. It yields location -1, which GL's uniform calls
		// ignore without an error.
		EXPECT_EQ(iUniformLookups, 2);
		EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

		// glGetUniform returns one array element at a time, so each is looked up by its own name,
		// such as "v3Array[1]".
		for (int e = 0; e < c.iCount; e++)
		{
			std::string sElement = c.sName + (c.iCount > 1 ? "[" + std::to_string(e) + "]" : std::string());
			GLint iLocation = glGetUniformLocation(uiProgram, sElement.c_str());
			ASSERT_NE(iLocation, -1) << sElement;
			std::vector<float> fRead(c.iComponents);
			if (c.bInt)
			{
				GLint iRead = 0;
				glGetUniformiv(uiProgram, iLocation, &iRead);
				fRead[0] = float(iRead);
			}
			else
				glGetUniformfv(uiProgram, iLocation, fRead.data());
			// Cuts out the values of element e: for v3Array and e = 1 these are values 3 to 5 of
			// the six.
			std::vector<float> fExpected(fValues.begin() + e * c.iComponents, fValues.begin() + (e + 1) * c.iComponents);
			EXPECT_EXACT_EQ(fRead, fExpected) << sElement;
		}
	}

	// A program in use would only be flagged by DeleteProgram and would keep its shaders attached.
	glUseProgram(0);
	spProgram.DeleteProgram();
	shVertex.DeleteShader();
	shFragment.DeleteShader();
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
