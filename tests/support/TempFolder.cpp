#include "TempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// FAIL() returns from the function it is in, which a constructor cannot.
void FailFatally(const std::string& sMessage)
{
	FAIL() << sMessage;
}

} // namespace

TempFolder::TempFolder(const std::string& sPrefix)
{
	const char* sTmp = getenv("TMPDIR");
	std::string sTemplate = std::string(sTmp && *sTmp ? sTmp : "/tmp") + "/" + sPrefix + "XXXXXX";
	std::vector<char> name(sTemplate.begin(), sTemplate.end());
	name.push_back('\0');
	if (mkdtemp(name.data()) == nullptr)
	{
		const int iError = errno;
		FailFatally("cannot make the folder for the test's files, " + sTemplate + ": " + strerror(iError));
		return;
	}
	sPath = name.data();
	iFailedTestsBefore = ::testing::UnitTest::GetInstance()->failed_test_count();
	pTrace = std::make_unique<::testing::ScopedTrace>(__FILE__, __LINE__, "files kept in: " + sPath);
}

TempFolder::~TempFolder()
{
	if (!Made())
		return;
	pTrace.reset();
	// In a test this sees the test's failures; in a suite's or the program's
	// set-up and tear-down, their own, and the count those of the tests run
	// since the folder was made.
	if (::testing::Test::HasFailure() ||
		::testing::UnitTest::GetInstance()->failed_test_count() > iFailedTestsBefore)
	{
		printf("files kept in: %s\n", sPath.c_str());
		fflush(stdout);
		return;
	}
	std::error_code error;
	std::filesystem::remove_all(sPath, error);
	EXPECT_FALSE(error) << "cannot remove " << sPath << ": " << error.message();
}

void RequireSharedFolder(const TempFolder* pFolder)
{
	if (pFolder == nullptr || !pFolder->Made())
		FailFatally("the suite has no folder for its files (see the failure above)");
}
