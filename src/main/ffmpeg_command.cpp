// The ffmpeg command line.
#include "main/Zarvomat.h"

QString Tzarvoform::ffmpeg_command(const QString &, int, int) { return QString(); }
