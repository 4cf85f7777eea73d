#pragma once
// The configuration store: one XML file with the root element CONFIG,
// values addressed by '/'-separated paths whose last component is an
// attribute. The file is rewritten on close only when something changed.
#include <QString>
#include <memory>

class TXMLConfig {
public:
    // The deepest element, the root being depth 0. The program itself nests
    // no deeper than 4; the bound keeps a hand-made file from building a
    // tree that reading, writing or freeing could not walk.
    static constexpr int max_depth = 256;

    // Reads the file at once when it exists; otherwise starts empty. Raises
    // EXMLConfig for a foreign root, malformed XML or elements nested deeper
    // than max_depth.
    explicit TXMLConfig(const QString &filename);
    // Does not write: call Close() (destruction without Close discards).
    ~TXMLConfig();
    TXMLConfig(const TXMLConfig &) = delete;
    TXMLConfig &operator=(const TXMLConfig &) = delete;

    QString GetValue(const QString &key, const QString &def = QString()) const;
    // Raises EXMLConfig for a key whose elements would lie deeper than max_depth.
    void SetValue(const QString &key, const QString &value);
    void DeleteValue(const QString &key);
    void DeletePath(const QString &key);
    // Writes the file when changed, wholly or not at all: on any failure
    // (a full disk included) the old file keeps its bytes, and where there
    // was none, none is left. Raises EXMLConfig("Unable to create file "%s"").
    void Close();

    // Whether text survives a write and a read unchanged: XML holds no
    // control characters but tab, line feed and carriage return, neither
    // U+FFFE and U+FFFF nor a surrogate without its partner; the written
    // file leaves such characters out.
    static bool CanHold(const QString &text);

    bool Modified() const;
    const QString &Filename() const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
    QString filename_;
    bool modified_ = false;
};
