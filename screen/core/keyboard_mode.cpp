/*
 * Both switches have empty bodies, so calling them changes nothing.
 */
#include "screen/core/keyboard_mode.h"

void RAW_ON() {}
void RAW_OFF() {}
