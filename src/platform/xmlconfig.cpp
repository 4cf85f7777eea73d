/*
 * Loads an XML file into a tree of nodes, reads and changes single attributes by path, and writes
 * the tree back as text. A key goes through encoded_path, which splits and encodes it, and then
 * through walk, which descends from the root to the element that holds the last component. Lookups
 * and deletions never create nodes; SetValue does. Edits touch only memory and set modified_,
 * which Close checks before it serialises with write_node and swaps the file in with replace_file.
 * Text and comments met while reading are not kept, so the next write drops them.
 */
#include "platform/xmlconfig.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Children are held through unique_ptr, so a raw Node pointer stays valid while its parent's
// vector grows. Attributes sit in their vector by value, so a pointer from attribute() must not be
// used after an insertion or erasure there. Both lookups are linear and return the first match or
// null.
struct TXMLConfig::Node {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<Node>> children;

    Node *child(const QString &n) const
    {
        for (const auto &c : children)
            if (c->name == n)
                return c.get();
        return nullptr;
    }
    std::pair<QString, QString> *attribute(const QString &n)
    {
        for (auto &a : attributes)
            if (a.first == n)
                return &a;
        return nullptr;
    }
};

namespace {

using Node = TXMLConfig::Node;

bool is_letter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool is_digit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool starts_name(QChar c)
{
    return is_letter(c) || c == QLatin1Char('_');
}

bool continues_name(QChar c)
{
    return is_letter(c) || is_digit(c) || c == QLatin1Char('.') || c == QLatin1Char('-')
        || c == QLatin1Char('_');
}

// Turns a key component into a valid XML name: "2PASS" becomes "_2PASS".
QString encode_name(const QString &component)
{
    // The component must not be empty, because front() needs a character; encoded_path rejects
    // empty parts before calling this.
    bool plain = starts_name(component.front());
    for (int i = 1; plain && i < component.size(); ++i)
        plain = continues_name(component.at(i));
    if (plain)
        return component;
    QString r;
    int i = 0;
    if (starts_name(component.front())) {
        r += component.front();
        i = 1;
    } else {
        r += QLatin1Char('_');
    }
    // Other characters become an underscore and their hex code, padded to two digits: "a b" gives
    // "a_20b". Once a name needs encoding, its later underscores are encoded as well, so "a_b c"
    // gives "a_5Fb_20c".
    for (; i < component.size(); ++i) {
        const QChar c = component.at(i);
        if (is_letter(c) || is_digit(c) || c == QLatin1Char('.') || c == QLatin1Char('-'))
            r += c;
        else
            r += QLatin1Char('_')
                + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return r;
}

const QString too_deep = QStringLiteral("The nesting of elements is too deep (more than %1 levels)")
                             .arg(TXMLConfig::max_depth);

QStringList encoded_path(const QString &key)
{
    // An empty key splits into one empty part, and a leading, trailing or doubled slash yields one
    // too; each of these throws. The result therefore has at least one entry, which is why callers
    // may use parts.back() unchecked.
    QStringList parts = key.split(QLatin1Char('/'));
    for (QString &p : parts) {
        if (p.isEmpty())
            throw EXMLConfig(QStringLiteral("A part of the pathname is invalid (missing)"));
        p = encode_name(p);
    }
    return parts;
}

// Walks down the element components of parts (all but the last when
// with_attribute); creates what is missing when create is set.
Node *walk(Node *root, const QStringList &parts, bool with_attribute, bool create)
{
    Node *node = root;
    // For "A/B/C" with with_attribute the loop visits A and B and leaves C to the caller; a key of
    // one part yields the root itself. Without create, a missing element turns node null, which
    // ends the loop and is what the caller gets.
    const int elements = parts.size() - (with_attribute ? 1 : 0);
    for (int i = 0; i < elements && node; ++i) {
        Node *next = node->child(parts.at(i));
        if (!next && create) {
            node->children.push_back(std::make_unique<Node>());
            next = node->children.back().get();
            next->name = parts.at(i);
        }
        node = next;
    }
    return node;
}

QString escape_value(const QString &v)
{
    QString r;
    r.reserve(v.size());
    for (const QChar c : v) {
        switch (c.unicode()) {
        case '"':
            r += QLatin1String("&quot;");
            break;
        case '&':
            r += QLatin1String("&amp;");
            break;
        case '<':
            r += QLatin1String("&lt;");
            break;
        // Written raw, tab, line feed and carriage return would be read back as spaces, because
        // XML parsers normalise white space in attribute values. A character reference preserves
        // them.
        case '\t':
            r += QLatin1String("&#x9;");
            break;
        case '\n':
            r += QLatin1String("&#xA;");
            break;
        case '\r':
            r += QLatin1String("&#xD;");
            break;
        default:
            // Other control characters cannot stand in XML at all, not even
            // as references; they are left out so the file stays readable.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                break;
            r += c;
        }
    }
    return r;
}

// Shorter names come first and equal lengths are ordered by character code, so "NAME" precedes
// "BITRATE".
bool attribute_before(const std::pair<QString, QString> &a, const std::pair<QString, QString> &b)
{
    if (a.first.size() != b.first.size())
        return a.first.size() < b.first.size();
    return a.first < b.first;
}

void write_node(QString &out, const Node &node, int depth)
{
    const QString indent(2 * depth, QLatin1Char(' '));
    out += QLatin1Char('\n') + indent + QLatin1Char('<') + node.name;
    // Sorting a copy leaves the node untouched and makes the output independent of the order in
    // which attributes were set. Child elements keep their stored order.
    auto attributes = node.attributes;
    std::sort(attributes.begin(), attributes.end(), attribute_before);
    for (const auto &a : attributes)
        out += QLatin1Char(' ') + a.first + QLatin1String("=\"") + escape_value(a.second)
            + QLatin1Char('"');
    if (node.children.empty()) {
        out += QLatin1String("/>");
        return;
    }
    out += QLatin1Char('>');
    for (const auto &c : node.children)
        write_node(out, *c, depth + 1);
    out += QLatin1Char('\n') + indent + QLatin1String("</") + node.name + QLatin1Char('>');
}

// Makes bytes the whole content of the file at path: they go into a new
// file beside it, which then replaces it. Each step is judged by its own
// result (QSaveFile::commit() has reported success after its flush failed
// on a full disk, leaving an empty file), so any failure leaves the old
// file as it was and nothing new behind. Returns false on failure.
bool replace_file(const QString &path, const QByteArray &bytes)
{
    // A link is followed: the file it names is replaced, the link stays.
    QFileInfo target(path);
    // The bound ends the walk when links point at each other in a circle.
    for (int depth = 0; target.isSymLink() && depth < 128; ++depth)
        target.setFile(target.symLinkTarget());
    const QByteArray final_path = QFile::encodeName(target.filePath());
    struct stat old {};
    const bool exists = ::stat(final_path.constData(), &old) == 0;
    // A file the user may not write is not replaced, though its directory
    // would allow the rename.
    if (exists && ::access(final_path.constData(), W_OK) != 0)
        return false;

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = final_path + '.'
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // A new file gets 0666 less the umask, as any new file would.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that is already taken is worth another random try; any other error, such as
        // a missing directory, would repeat.
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // open() reduced the mode by the umask, which fchmod() ignores, so the permission bits of an
    // existing file carry over exactly.
    bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
    // write() may accept only part of the data, so done advances by what was taken and the rest is
    // offered again. An interrupted call is retried; a result of zero counts as failure, since it
    // could otherwise loop forever.
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0 || errno != EINTR)
            ok = false;
    }
    // The data has to be flushed before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close() stands first in the expression so that it runs even after an earlier failure; its
    // own error still clears ok.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), final_path.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace

TXMLConfig::TXMLConfig(const QString &filename) : root_(new Node), filename_(filename)
{
    root_->name = QStringLiteral("CONFIG");
    QFile file(filename);
    if (!file.exists())
        return;
    // A file that is there but cannot be read must not be replaced by an
    // empty one at the next close.
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLConfig(QStringLiteral("Unable to open file \"%1\"").arg(filename));
    QXmlStreamReader reader(&file);
    // Without namespace processing a name such as "a:b" is taken as it stands, and an undeclared
    // prefix is no error.
    reader.setNamespaceProcessing(false);
    // The chain of elements not yet ended, root first. The last entry is the parent of the next
    // element to start.
    std::vector<Node *> open;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The element being read lies at depth open.size().
            if (int(open.size()) > max_depth) {
                // With max_depth at 256, an element is refused when 257 are already open, which
                // puts it at depth 257. Raising the error on the reader lets the check after the
                // loop report it with line and column.
                reader.raiseError(too_deep);
                break;
            }
            Node *node;
            if (open.empty()) {
                if (reader.qualifiedName() != QLatin1String("CONFIG"))
                    throw EXMLConfig(QStringLiteral("XML file has wrong root element name"));
                node = root_.get();
            } else {
                open.back()->children.push_back(std::make_unique<Node>());
                node = open.back()->children.back().get();
                node->name = reader.qualifiedName().toString();
            }
            for (const QXmlStreamAttribute &a : reader.attributes())
                node->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
            open.push_back(node);
        } else if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
        }
    }
    if (reader.hasError())
        throw EXMLConfig(QStringLiteral("In '%1' (line %2 pos %3): %4")
                             .arg(filename)
                             .arg(reader.lineNumber())
                             .arg(reader.columnNumber())
                             .arg(reader.errorString()));
}

TXMLConfig::~TXMLConfig() = default;

QString TXMLConfig::GetValue(const QString &key, const QString &def) const
{
    const QStringList parts = encoded_path(key);
    Node *node = walk(root_.get(), parts, true, false);
    if (!node)
        return def;
    const auto *a = node->attribute(parts.back());
    // An attribute stored with an empty value reads the same as an absent one: both give def.
    if (!a || a->second.isEmpty())
        return def;
    return a->second;
}

void TXMLConfig::SetValue(const QString &key, const QString &value)
{
    // The depth check comes before walk so that a refused key leaves no half-built branch behind.
    // With 257 parts there are 256 elements, which is still allowed.
    const QStringList parts = encoded_path(key);
    // Every component but the attribute is one element below the root.
    if (parts.size() - 1 > max_depth)
        throw EXMLConfig(too_deep);
    Node *node = walk(root_.get(), parts, true, true);
    if (auto *a = node->attribute(parts.back())) {
        // Storing an equal value leaves modified_ alone, so Close will not rewrite the file for
        // it. Nothing was created by walk in this case either, since the attribute's element
        // already existed.
        if (a->second == value)
            return;
        a->second = value;
    } else {
        node->attributes.emplace_back(parts.back(), value);
    }
    modified_ = true;
}

void TXMLConfig::DeleteValue(const QString &key)
{
    const QStringList parts = encoded_path(key);
    Node *node = walk(root_.get(), parts, true, false);
    if (!node)
        return;
    auto &attrs = node->attributes;
    const auto it = std::find_if(attrs.begin(), attrs.end(),
                                 [&](const auto &a) { return a.first == parts.back(); });
    if (it == attrs.end())
        return;
    // The element itself stays, even when this was its last attribute.
    attrs.erase(it);
    modified_ = true;
}

void TXMLConfig::DeletePath(const QString &key)
{
    const QStringList parts = encoded_path(key);
    // The last part names an element here, yet with_attribute is set so that walk stops one level
    // above it, at the parent that owns the child. Erasing the child frees its whole subtree.
    Node *parent = walk(root_.get(), parts, true, false);
    if (!parent)
        return;
    auto &children = parent->children;
    const auto it = std::find_if(children.begin(), children.end(),
                                 [&](const auto &c) { return c->name == parts.back(); });
    if (it == children.end())
        return;
    children.erase(it);
    modified_ = true;
}

void TXMLConfig::Close()
{
    if (!modified_)
        return;
    QString text = QStringLiteral("<?xml version=\"1.0\"?>");
    write_node(text, *root_, 0);
    text += QLatin1Char('\n');
    if (!replace_file(filename_, text.toUtf8()))
        throw EXMLConfig(QStringLiteral("Unable to create file \"%1\"").arg(filename_));
    // Reached only after a successful replacement; when the write throws, the flag stays set and a
    // later Close tries again.
    modified_ = false;
}

bool TXMLConfig::CanHold(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return false;
        } else if (QChar::isHighSurrogate(c)) {
            // The length test must come first, since a high surrogate at the very end has no next
            // character to look at.
            if (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i; // a pair stands for a character beyond U+FFFF, which XML holds
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

bool TXMLConfig::Modified() const
{
    return modified_;
}

const QString &TXMLConfig::Filename() const
{
    return filename_;
}
