// The title screen of the main menu, painted into the menu window (24 rows
// of 80 columns from the top left, so window and screen places agree): the
// title line, the double frame around the prompts with single dividers, the
// tagline below, and the eight prompts.
#pragma once

// DSP_0_1TEXT, then the prompts of screen 1 in normal form.
void DRAW_SCREEN();

// The title line, the frame and the tagline.
void DSP_0_1TEXT();
