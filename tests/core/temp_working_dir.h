// Runs a test inside a fresh temporary directory of its own (the game's
// files are relative to the working directory, and tests run in parallel).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempWorkingDirTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX in place, so pattern becomes the new directory's path. If it
  // fails, ASSERT_NE leaves SetUp before the working directory changes.
  void SetUp() override {
    char pattern[] = "/tmp/qv_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  // Goes back to the previous directory before removing the temporary tree. Removal errors are
  // swallowed, so teardown does not throw.
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Reads the whole file. A missing file gives an empty vector.
  static std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Truncates any existing file before writing.
  static void WriteBytes(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;
};
