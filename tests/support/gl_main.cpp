// main of the GL integration test programs: one real context for all tests.
#include "GLTestEnvironment.h"

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	::testing::AddGlobalTestEnvironment(new GLTestEnvironment);
	return RUN_ALL_TESTS();
}
