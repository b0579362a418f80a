// The test programs' own main: each test that ctest starts runs in an empty
// directory of its own, work/TEST, and a death test's copy of the program
// runs in that same directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// ctest starts each test alone, with its full name as the filter; run by
// hand with another filter, the directory is named after that filter.
bool RunAloneAsCtestRunsIt() {
  const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
  return GTEST_FLAG_GET(filter) == std::string(self->test_suite_name()) + "." + self->name();
}

TEST(TestWorkingDirectory, IsAnEmptyDirectoryNamedAfterTheTestUnderWork) {
  if (!RunAloneAsCtestRunsIt()) GTEST_SKIP() << "run alone, as ctest runs it";
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_EQ(here.filename(), "TestWorkingDirectory.IsAnEmptyDirectoryNamedAfterTheTestUnderWork");
  EXPECT_EQ(here.parent_path().filename(), "work");
  EXPECT_TRUE(std::filesystem::is_empty(here));
}

TEST(TestWorkingDirectory, ADeathTestRunsInTheTestsOwnDirectory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the copy starts the program anew
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_EXIT(std::exit(std::filesystem::current_path() == here ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
