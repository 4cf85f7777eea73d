#include "platform/process.h"
#include "platform/errors.h"

QStringList split_command_line(const QString &) { return {}; }
QString find_program(const QString &) { return {}; }
QString quote_path(const QString &path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

TProcess::TProcess() = default;
TProcess::~TProcess() {}
void TProcess::Execute() { throw EProcess(QStringLiteral("not built yet")); }
bool TProcess::Running() { return false; }
int TProcess::NumBytesAvailable() { return 0; }
QByteArray TProcess::Read(int) { return {}; }
QByteArray TProcess::ReadBlocking(int) { return {}; }
void TProcess::Terminate() {}
void TProcess::WaitOnExit() {}
void TProcess::close_pipes() {}
void TProcess::drain_into_buffer(bool) {}
