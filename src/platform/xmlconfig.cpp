#include "platform/xmlconfig.h"
#include "platform/errors.h"

struct TXMLConfig::Node {};

TXMLConfig::TXMLConfig(const QString &filename) : root_(new Node), filename_(filename) {}
TXMLConfig::~TXMLConfig() = default;
QString TXMLConfig::GetValue(const QString &, const QString &def) const { return def; }
void TXMLConfig::SetValue(const QString &, const QString &) {}
void TXMLConfig::DeleteValue(const QString &) {}
void TXMLConfig::DeletePath(const QString &) {}
void TXMLConfig::Close() {}
bool TXMLConfig::Modified() const { return modified_; }
const QString &TXMLConfig::Filename() const { return filename_; }
