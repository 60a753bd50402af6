// Cases for tests/temp_folder_test.py, which runs them one at a time: each
// writes a file in its folder, and some fail on purpose, so all are disabled.
#include <cstdio>
#include <fstream>

#include "TempFolder.h"

namespace {

void WriteFile(const std::string& sPath)
{
	printf("test body writes %s\n", sPath.c_str());
	fflush(stdout);
	std::ofstream(sPath) << "written by the test\n";
}

class DISABLED_OwnFolder : public ::testing::Test
{
protected:
	TempFolder folder{"temp_folder_cases."};
};

TEST_F(DISABLED_OwnFolder, Passes)
{
	WriteFile(folder.File("written.txt"));
}

TEST_F(DISABLED_OwnFolder, Fails)
{
	WriteFile(folder.File("written.txt"));
	ADD_FAILURE() << "failing on purpose";
}

class DISABLED_SharedFolder : public SharedTempFolderTest<DISABLED_SharedFolder>
{
public:
	static constexpr const char* sTempPrefix = "temp_folder_cases_shared.";
};

TEST_F(DISABLED_SharedFolder, Passes)
{
	WriteFile(Folder().File("passes.txt"));
}

TEST_F(DISABLED_SharedFolder, Fails)
{
	WriteFile(Folder().File("fails.txt"));
	ADD_FAILURE() << "failing on purpose";
}

} // namespace
