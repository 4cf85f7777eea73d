// The mencoder command line.
#include "main/Zarvomat.h"

QString Tzarvoform::mencoder_command(const QString &, int, int) { return QString(); }
