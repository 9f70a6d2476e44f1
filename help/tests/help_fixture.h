// A fresh store in a scratch directory (the current directory for the
// test), on a headless screen, with a key source that answers every prompt
// with Enter once its script is used up and keeps the bottom screen line of
// each wait, so that tests see the messages the user saw.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/headless_display.h"
#include "platform/keys/key.h"
#include "platform/testing/test_files.h"

namespace help::testing {

class HelpStoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Keys to give, in order, before the Enter answers.
  void press(platform::Key key);
  void press_f10();

  // The messages shown on the message line (ERRMSG), in order, as the user
  // saw them (text without the "CR to Continue" part).
  std::vector<std::string> messages() const;
  // The bottom screen line at each wait for a key.
  const std::vector<std::string>& bottom_lines() const { return *bottom_lines_; }
  // The screen rows at the first wait for a key.
  const std::vector<std::string>& first_wait_screen() const { return *first_wait_screen_; }

  // Bytes of a file of the scratch directory, found whatever its case.
  std::string file(const std::string& name) const;
  void put_file(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;
  // Names of the files in the scratch directory, sorted.
  std::vector<std::string> directory() const;

  platform::testing::ScratchDirectory scratch;
  platform::HeadlessDisplay* display = nullptr;

 private:
  std::unique_ptr<platform::testing::InDirectory> in_scratch_;
  std::shared_ptr<std::deque<platform::Key>> script_ = std::make_shared<std::deque<platform::Key>>();
  std::shared_ptr<std::vector<std::string>> bottom_lines_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::vector<std::string>> first_wait_screen_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace help::testing
