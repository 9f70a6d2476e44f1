// The Import and exPort choices of the recipe editor's top menu.
#pragma once

#include <cstdint>

namespace recipes {

// Asks for a MealMaster file, reads it, shows the recipes that do not fit
// and lets the user cut or skip them (or import nothing), adds the recipes
// to `table` and tells how many were imported.
void import_on_screen(std::int16_t table);

// Asks for a file name and writes every recipe there as MealMaster text,
// then tells how many were written.
void export_on_screen(std::int16_t table);

// Forgets the names typed last (for tests).
void forget_file_names();

}  // namespace recipes
