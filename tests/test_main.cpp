// The main of every test program: it runs the tests inside a working
// directory of their own, work/NAME under the directory it was started in,
// NAME being the test filter it was given (ctest starts one program per test
// with --gtest_filter=Suite.Test). The kit and the game write their files
// (Log.txt, Config.dat, replays, fixtures) relative to the working directory,
// and ctest runs the tests of one folder together in one directory: a
// directory per test keeps one test from emptying or rewriting a file that
// another is reading. The directory is made empty at the start, and removed
// when every test passed; after a failure it stays, with what the test left
// for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace {

const char kWorkDirVariable[] = "QV_TEST_WORK_DIR";

// The filter as a single directory name: characters other than letters,
// digits, '.', '-' and '_' (the '/' of parameterised tests, a filter's '*',
// ':' and '?') become '_'.
std::string DirectoryNameFor(const std::string& filter) {
  std::string name = filter.empty() ? std::string("all") : filter;
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    if (!plain) c = '_';
  }
  if (name == "." || name == "..") name = "all";
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  // The copy of the program that a death test starts carries on in the
  // directory its parent made, and must not empty it.
  const bool deathTestChild = !GTEST_FLAG_GET(internal_run_death_test).empty();
  std::error_code error;
  std::filesystem::path work;
  if (deathTestChild) {
    const char* parentWork = std::getenv(kWorkDirVariable);
    work = parentWork != nullptr ? parentWork : std::filesystem::current_path(error);
  } else {
    work = std::filesystem::absolute("work", error) / DirectoryNameFor(GTEST_FLAG_GET(filter));
    std::filesystem::remove_all(work, error);
    std::filesystem::create_directories(work, error);
    if (error) {
      std::cerr << "cannot make the test's working directory " << work << ": " << error.message() << "\n";
      return 1;
    }
    setenv(kWorkDirVariable, work.c_str(), 1);
  }
  const std::filesystem::path started = std::filesystem::current_path(error);
  std::filesystem::current_path(work, error);
  if (error) {
    std::cerr << "cannot enter the test's working directory " << work << ": " << error.message() << "\n";
    return 1;
  }

  const int result = RUN_ALL_TESTS();

  if (!deathTestChild) {
    std::filesystem::current_path(started, error);
    if (result == 0) {
      // The work folder itself stays: another test may be making its own
      // directory in it at this moment.
      std::filesystem::remove_all(work, error);
    } else {
      std::cerr << "the test's files are left in " << work.string() << "\n";
    }
  }
  return result;
}
