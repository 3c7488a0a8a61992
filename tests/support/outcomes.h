#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/os/status.h"

namespace orvek::test {

inline testing::AssertionResult IsOk(const Status& status) {
  if (status) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "refused: " << status.Why().text;
}

/// For comparing with the text that the user should see.
inline std::string RefusalText(const Status& status) {
  return status ? "(not refused)" : status.Why().text;
}

/// For a step that a test stands on: a refusal ends the test with its text.
inline void Must(const Status& status) {
  if (!status) throw std::runtime_error("refused: " + status.Why().text);
}

template <typename T>
T Must(Result<T> result) {
  Must(Status(result));
  return *std::move(result);
}

}  // namespace orvek::test

#define EXPECT_OK(...) EXPECT_TRUE(::orvek::test::IsOk(__VA_ARGS__))
#define ASSERT_OK(...) ASSERT_TRUE(::orvek::test::IsOk(__VA_ARGS__))
