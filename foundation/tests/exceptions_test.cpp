/*
 * Checks that exceptions give a class name and a message, that math and stream faults are caught
 * through their base classes, and that exceptions of the standard library get a class name too.
 */
#include "foundation/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ExceptionsTest, OwnExceptionsNameTheirClassAndKeepUnicodeMessages) {
  try {
    throw ECollectionError(QStringLiteral("Collection error 213 (5) ü"));
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionClassName(e), "ECollectionError");
    EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Collection error 213 (5) ü"));
  }
}

TEST(ExceptionsTest, MathFaultsAreCaughtAsMathErrors) {
  EXPECT_THROW(throw EInvalidOp("bad triangle"), EMathError);
  EXPECT_THROW(throw EZeroDivide("x"), EMathError);
  EXPECT_THROW(throw EReadError("x"), EStreamError);
}

TEST(ExceptionsTest, ForeignExceptionsGetAClassName) {
  EXPECT_EQ(ExceptionClassName(std::runtime_error("x")), "Exception");
  // std::bad_alloc has a name of its own, while std::runtime_error gets the general one.
  EXPECT_EQ(ExceptionClassName(std::bad_alloc()), "EOutOfMemory");
  EXPECT_EQ(ExceptionMessage(std::runtime_error("boom")), "boom");
}
