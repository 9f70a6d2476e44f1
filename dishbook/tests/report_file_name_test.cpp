// The disk file's name from what the user typed (already upper-cased).
#include "dishbook/report_file_name.h"

#include <gtest/gtest.h>

namespace dishbook {
namespace {

TEST(ReportFileName, DefaultExtensionAndReservedName) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"", "OUT.TXT"},         {"   ", "OUT.TXT"},         {"RECIPE", "RECIPE.TXT"},
      {"A.LST", "A.LST"},      {" REP ", "REP.TXT"},       {"REPORT.", "REPORT."},
      {"CON", std::nullopt},   {" CON ", std::nullopt},    {"CON.TXT", "CON.TXT"},
      {"PRN", "PRN.TXT"},      {"NUL", "NUL.TXT"},         {"MY LIST", "MY LIST.TXT"},
  };
  for (const auto& [typed, name] : cases) EXPECT_EQ(report_file_name(typed), name) << '"' << typed << '"';
}

}  // namespace
}  // namespace dishbook
