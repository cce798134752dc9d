#pragma once
#include <gtest/gtest.h>

#include <string>

// Everything `f` prints on standard output, as one string.
template <typename F>
std::string stdoutOf(F &&f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}
