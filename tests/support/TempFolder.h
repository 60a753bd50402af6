#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

// A folder for test files in TMPDIR (else /tmp), named by a prefix. While it
// exists every failure message names it ("files kept in: <folder>"); it is
// removed when no test failed meanwhile, and kept (and named once more) when
// one did.
//
// As a member of a fixture it belongs to one test: when it cannot be made,
// the failure is fatal in the fixture's constructor and gtest runs neither
// SetUp nor the test. Made in a test's body, it needs
// ASSERT_TRUE(folder.Made()) right after. A folder for a whole suite is the
// job of SharedTempFolderTest.
class TempFolder
{
public:
	// When the folder cannot be made, a fatal failure names the folder it
	// tried and why; Made() is false then and Path() is empty.
	explicit TempFolder(const std::string& sPrefix);
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	bool Made() const { return !sPath.empty(); }
	const std::string& Path() const { return sPath; }
	// The path of a file in the folder.
	std::string File(const std::string& sName) const { return sPath + "/" + sName; }

private:
	std::string sPath;
	int iFailedTestsBefore = 0;
	std::unique_ptr<::testing::ScopedTrace> pTrace;
};

// A fatal failure of the current test unless the folder was made.
void RequireSharedFolder(const TempFolder* pFolder);

// The base of a fixture whose tests share one folder, made before the first
// of them and kept when any of them failed. Derived names its prefix:
//   static constexpr const char* sTempPrefix = "texture_gl_test.";
// When the folder cannot be made, none of the suite's tests runs.
template <class Derived>
class SharedTempFolderTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { pFolder = std::make_unique<TempFolder>(Derived::sTempPrefix); }
	static void TearDownTestSuite() { pFolder.reset(); }

	// Stops the test before its SetUp when the suite has no folder, whatever
	// gtest does after a failed SetUpTestSuite.
	SharedTempFolderTest() { RequireSharedFolder(pFolder.get()); }

	static const TempFolder& Folder() { return *pFolder; }

private:
	static inline std::unique_ptr<TempFolder> pFolder;
};
