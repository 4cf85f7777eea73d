#pragma once
#include <QStringList>

// Creates the eleven windows once each, in their fixed order; the main
// window first, so its creation handler sets the globals the others use.
// Errors raised by a creation handler propagate to the caller.
void create_windows(const QStringList &input_files);
// The same with argv as QApplication left it: argv[0] is the program, the
// rest are input files whose bytes reach the main window unchanged.
void create_windows(int argc, char **argv);
// Destroys them in reverse order.
void destroy_windows();
