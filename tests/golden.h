// The expected output files in tests/unit/golden/, read and (with TAVO_UPDATE_GOLDEN set) rewritten.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tavo {

inline std::string golden_path(const char* name) { return std::string(TAVO_GOLDEN_DIR) + "/" + name; }

inline std::string read_golden(const char* name) {
  std::ifstream in(golden_path(name), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// After an intended change of the output, rewrite the golden files with
//   TAVO_UPDATE_GOLDEN=1 build/linux/tests/unit_tests
// and review the diff.
inline void expect_golden(const std::string& bytes, const char* name) {
  if (std::getenv("TAVO_UPDATE_GOLDEN")) std::ofstream(golden_path(name), std::ios::binary) << bytes;
  EXPECT_EQ(bytes, read_golden(name)) << "differs from " << golden_path(name);
}

}  // namespace tavo
