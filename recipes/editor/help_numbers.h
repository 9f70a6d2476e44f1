// The help numbers of the recipe editor: the texts of its help pair
// (help/recipes.txt) that F1 shows at each place. The key and match popups
// ask for 2 and 3, the help viewer's editor selection for 14, and the
// search keys for 27-32 (data/recipe_screen/recipe_field_places.h).
#pragma once

#include <cstdint>

namespace recipes {

inline constexpr std::int16_t kTopMenuHelp = 25;
inline constexpr std::int16_t kFirstFormFieldHelp = 45;  // form field i has 45 + i (45-81)
inline constexpr std::int16_t kImportFileHelp = 82;
inline constexpr std::int16_t kCutReportHelp = 83;
inline constexpr std::int16_t kDeleteQuestionHelp = 84;
inline constexpr std::int16_t kDuplicateQuestionHelp = 85;
inline constexpr std::int16_t kStoreQuestionHelp = 86;
inline constexpr std::int16_t kExportFileHelp = 87;
inline constexpr std::int16_t kReviewHelp = 88;
inline constexpr std::int16_t kFindWordsHelp = 89;
inline constexpr std::int16_t kFoundListHelp = 90;
inline constexpr std::int16_t kFoundReviewHelp = 91;

}  // namespace recipes
