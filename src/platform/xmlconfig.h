#pragma once
// The configuration store: one XML file with the root element CONFIG,
// values addressed by '/'-separated paths whose last component is an
// attribute. The file is rewritten on close only when something changed.
#include <QString>
#include <memory>

class TXMLConfig {
public:
    // Reads the file at once when it exists; otherwise starts empty. Raises
    // EXMLConfig for a foreign root or malformed XML.
    explicit TXMLConfig(const QString &filename);
    // Does not write: call Close() (destruction without Close discards).
    ~TXMLConfig();
    TXMLConfig(const TXMLConfig &) = delete;
    TXMLConfig &operator=(const TXMLConfig &) = delete;

    QString GetValue(const QString &key, const QString &def = QString()) const;
    void SetValue(const QString &key, const QString &value);
    void DeleteValue(const QString &key);
    void DeletePath(const QString &key);
    // Writes the file when changed. Raises EXMLConfig("Unable to create file "%s"").
    void Close();

    bool Modified() const;
    const QString &Filename() const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
    QString filename_;
    bool modified_ = false;
};
