#pragma once

// Finds the missing-runtime dialog on the screen (in any process) and prints, one fact per
// line, its title, owner, the texts of its controls and where to click the link and the
// button, then "shown"; or "not found" after about ten seconds.
void describeErrorDialog();

// Prints a line to standard output at once.
void say(const char* line);
