// Starting one encoder job on the main window's process object.
#include "main/Zarvomat.h"

void Tzarvoform::start_job(const QString &, int, int, int) {}
