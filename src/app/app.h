#pragma once
#include <QStringList>

// Creates the eleven windows once each, in their fixed order; the main
// window first, so its creation handler sets the globals the others use.
// Errors raised by a creation handler propagate to the caller.
void create_windows(const QStringList &input_files);
// Destroys them in reverse order.
void destroy_windows();
