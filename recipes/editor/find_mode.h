// Find, on the top menu: the recipes that hold some words in any of their
// text fields (data/table/recipe_search.h), in a list by their numbers
// (found_list.h); the one chosen reviewed, paged on through the others as
// Review pages, or edited in the form.
#pragma once

#include <cstdint>

namespace recipes {

inline constexpr const char* kFindLegend = "^F1^ Help  ^Enter^ Find  ^Esc^ Exit> FIND ";
inline constexpr const char* kFoundReviewLegend =
    "^F1^ Help  ^Enter^ Next  ^Tab^ Prev  ^PgUp^,^PgDn^ Page  ^E^ Edit  ^Esc^ List> FIND ";

// Asks for the words in a popup (the last ones typed offered again) and
// shows the recipes that hold them all, until Esc in the popup: in the
// list, Enter shows the chosen recipe with every field, and there Enter and
// Tab show the next and the one before in the list, PgUp and PgDn turn the
// pane, E edits it (as Edit does: F10 stores), Esc goes back to the list;
// E in the list edits at once. After a change the words are looked for
// again, so that the list shows the table as it is. No recipe found, and a
// recipe another program changed since the list was made, are told.
void find_by_words(std::int16_t table);

// Forgets the words typed last and where the user moved the popup (for
// tests).
void forget_find();

}  // namespace recipes
