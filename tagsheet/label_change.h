// The offer to change the disk's volume label before the printout: the
// current label, a field for the new one ("!!!!!!!!!!!": 11 characters,
// letters in upper case), and LABEL run through the command interpreter.
#pragma once

#include "tagsheet/session.h"

namespace tagsheet {

// The volume text DIR's header gives a disk without a label.
inline constexpr std::string_view kNoLabel = "no label";

// Asks for the new label. An empty answer, Esc, or the label the disk has
// already, changes nothing; any other runs "LABEL drive:label" and becomes
// the heading's volume (also when LABEL refuses, whose message then stays
// on the screen until a key is tapped). Ends the run only when no key came.
StepEnd offer_label_change(Session& session);

}  // namespace tagsheet
