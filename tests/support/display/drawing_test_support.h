// Headless surface bank filled with made-up picture sheets, and expected pages built
// from lists of copies, for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editor/display/surface_bank.h"
#include "tests/support/recording_messages.h"

// Every sheet of the editor in its surface with its real size, filled with an opaque
// pattern that differs at every offset, so a copy of the wrong cell or at the wrong
// place shows. Surface 1 holds a made-up background, 30..32 and 40..42 are blank.
class TestSheets {
  public:
    TestSheets();
    TestSheets(const TestSheets&) = delete;
    TestSheets& operator=(const TestSheets&) = delete;

    SurfaceBank& bank() { return bank_; }

  private:
    RecordingMessages messages_;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
    SurfaceBank bank_;
};

// A page (or surface) of indices that the test composes from the copies it expects.
class ExpectedPage {
  public:
    ExpectedPage(int width = 640, int height = 480);

    // The cell of surface n of the bank at (x, y); the test must only list copies that
    // fit (an expectation outside the page is a mistake in the test and fails it).
    ExpectedPage& Copy(const SurfaceBank& bank, int x, int y, const Cell& cell, int n);
    // A decimal number as the digit cells put it into a 40 px field from x.
    ExpectedPage& Number(const SurfaceBank& bank, std::int64_t value, int x, int y);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// Whole-page comparison with the number of differing points and the first of them.
::testing::AssertionResult SamePixels(const std::uint8_t* actual, const ExpectedPage& expected);
::testing::AssertionResult BackPageIs(const SurfaceBank& bank, const ExpectedPage& expected);
::testing::AssertionResult FrontPageIs(const SurfaceBank& bank, const ExpectedPage& expected);
::testing::AssertionResult SurfaceIs(const SurfaceBank& bank, int n, const ExpectedPage& expected);
