// The report program: its start-up, its menu of five choices and the chain
// back to the menu program.
#pragma once

// The help file "dishbook.hlp", the program's window with its frame and
// title, typeover mode, the editor command, the palette, inactive ranges
// and the recipe table's layout; then the menu; then the chain back to
// pantrix, found along PATH. Does not return.
[[noreturn]] void MAIN();

// The start-up steps before the menu.
void REPORT_START();

// The menu: "Print the report", "Check paper alignment", "Select alternate
// key", "Range selections" and "eXit", offered again on its first choice
// after each action. Returns on eXit or Esc.
void REPORT_MENU();
