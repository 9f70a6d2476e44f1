// The units of measure of MealMaster ingredient lines: the two-letter
// codes of the unit column and the words our ingredient lines use for
// them ("2 c" of the file is "2 cups" on the recipe screen).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace recipes {

// The word for unit code `code` after the amount `amount` ("c" after "2"
// is "cups", after "3/4" "cup"); a code the table does not know stays as
// it is (the word is then a view of `code`). An empty code gives an empty
// word.
std::string_view unit_word(std::string_view code, std::string_view amount);

// The unit code written for `word`, singular or plural ("cups" and "cup"
// are "c"); nothing for a word that is no unit of the table.
std::optional<std::string> unit_code(std::string_view word);

// The code of a unit written wider than the unit column, as other programs
// write some ("2 tbs butter", "1 lbs"): a word of the table, singular or
// plural, or a word that begins with a two-letter code whatever the case
// of its letters ("tbs" and "Tbs" are "tb", "tsp" is "ts"). Nothing for any
// other word. The code is a view of the unit table.
std::optional<std::string_view> wide_unit_code(std::string_view word);

// The value of an amount as MealMaster writes it: "2", "1 1/2", "3/4",
// ".5", a range "2-3" (its upper end); nothing when it is none of these.
std::optional<double> amount_value(std::string_view amount);

}  // namespace recipes
