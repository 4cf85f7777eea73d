// The theora command line.
#include "main/Zarvomat.h"

QString Tzarvoform::theora_command(const QString &, int) { return QString(); }
