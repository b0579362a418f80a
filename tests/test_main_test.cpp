// The test programs' own main: each test that ctest starts runs in an empty
// directory of its own, work/TEST, and a death test's copy of the program
// runs in that same directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string ThisTestsName() {
  const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(self->test_suite_name()) + "." + self->name();
}

// ctest starts each test alone, with its full name as the filter; run by
// hand with another filter, the directory is named after that filter.
bool RunAloneAsCtestRunsIt() { return GTEST_FLAG_GET(filter) == ThisTestsName(); }

// The directory the test runs in is work/TEST.
bool InTheTestsOwnDirectory() {
  const std::filesystem::path here = std::filesystem::current_path();
  return here.filename() == ThisTestsName() && here.parent_path().filename() == "work";
}

TEST(TestWorkingDirectory, IsAnEmptyDirectoryNamedAfterTheTestUnderWork) {
  if (!RunAloneAsCtestRunsIt()) GTEST_SKIP() << "run alone, as ctest runs it";
  EXPECT_TRUE(InTheTestsOwnDirectory()) << std::filesystem::current_path();
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
}

// The copy that a death test starts begins in the directory the program was
// started in; it must carry on in the test's own.
TEST(TestWorkingDirectory, ADeathTestRunsInTheTestsOwnDirectory) {
  if (!RunAloneAsCtestRunsIt()) GTEST_SKIP() << "run alone, as ctest runs it";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(InTheTestsOwnDirectory() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
