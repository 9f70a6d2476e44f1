// DOS file patterns ("*.COM", "TMPDIR?.*", "HELLO.C") matched against the
// 8.3 names DOS shows, as DOS matches them: the pattern is laid out over the
// eight characters of the name and the three of the extension, "?" stands
// for any character or none, "*" for the rest of its part (what follows it
// in that part is ignored), and letters match without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether `short_name` ("HELLO.C", "README") matches `pattern`.
bool dos_name_matches(std::string_view pattern, std::string_view short_name);

// Whether `pattern` matches every name ("*.*", "????????.???").
bool matches_every_name(std::string_view pattern);

// The pattern DIR lists for `pattern`: one without an extension stands for
// all extensions ("HELLO" lists HELLO.*), an empty one for "*.*".
std::string with_any_extension(std::string_view pattern);

}  // namespace platform
