// The configuration store: key paths, the file's exact bytes, when it is
// rewritten, a write through a linked file, and what a foreign, broken or
// unwritable file gives.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "platform/errors.h"
#include "platform/xmlconfig.h"
#include "support/testutil.h"

namespace {

// Runs f and turns a thrown EXMLConfig into its message, so a test can compare the exact text. If
// nothing is thrown, the marker text comes back, and a comparison with an expected message then
// fails with a readable difference. Exceptions of other types pass through.
QString error_of(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EXMLConfig &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// Sets access and modification time to a fixed moment long past. mtime() below compares whole
// seconds, so without this a rewrite within the same second as the test's own write would go
// unnoticed.
void set_old_mtime(const QString &path)
{
    struct utimbuf t {
        978307200, 978307200 // 2001-01-01
    };
    ::utime(QFile::encodeName(path).constData(), &t);
}

// A text from UTF-16 code units, lone surrogates included.
QString units(std::initializer_list<char16_t> codes)
{
    QString s;
    // Appending one code unit at a time involves no text conversion, so nothing replaces or drops
    // an unpaired surrogate on the way.
    for (const char16_t c : codes)
        s += QChar(c);
    return s;
}

// The bound's message as SetValue throws it. When a file is parsed, the same text follows a prefix
// with path, line and position.
const QString kTooDeep =
    QStringLiteral("The nesting of elements is too deep (more than 256 levels)");

qint64 mtime(const QString &path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

// The writer's own layout for a nested store: two blanks per level, self-closed elements where
// there are no children, and a line feed at the end. One test expects exactly these bytes as
// output, another starts from them as input, so a change here affects both.
const QByteArray kNested = "<?xml version=\"1.0\"?>\n"
                           "<CONFIG IVTV=\"no\">\n"
                           "  <profiles>\n"
                           "    <ffmpeg>\n"
                           "      <profile0 NAME=\"x\">\n"
                           "        <VCODEC CUSTOM=\"c\"/>\n"
                           "      </profile0>\n"
                           "      <profile1 NAME=\"y\"/>\n"
                           "    </ffmpeg>\n"
                           "    <mencoder>\n"
                           "      <profile0 NAME=\"z\"/>\n"
                           "    </mencoder>\n"
                           "  </profiles>\n"
                           "</CONFIG>\n";

} // namespace

// QtTest calls the private slots as tests; a slot whose name ends in _data supplies the rows for
// the slot of the same name without that ending. The tests share nothing but the temporary
// directory, so they can run singly or in any order.
class XmlConfigTest : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, not one test, which is why init() has to empty it.
    QTemporaryDir dir_;
    // Only builds a path inside the temporary directory; nothing is created, so a test can also
    // use it for a file that must not exist yet.
    QString file(const QString &name = QStringLiteral("conf")) const
    {
        return dir_.path() + QLatin1Char('/') + name;
    }

private slots:
    // QtTest runs this before each test function and again before each data row, so no row sees
    // the files of the one before.
    void init()
    {
        QDir d(dir_.path());
        // Hidden entries are included because some tests create dot files. Directories need
        // removeRecursively(), since QDir::remove() deletes files only.
        for (const QString &e : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QFileInfo(d.filePath(e)).isDir() ? QDir(d.filePath(e)).removeRecursively()
                                             : d.remove(e);
    }

    // Builds the file in two sessions, as two program starts would. The first begins without a
    // file, where a lookup gives an empty string rather than an error.
    void first_start_file()
    {
        {
            TXMLConfig c(file());
            QCOMPARE(c.GetValue("IVTV"), QString());
            c.SetValue("IVTV", "no");
            c.Close();
        }
        {
            // A new object has to load what the first one wrote: IVTV is not set again, so its
            // presence in the expected bytes proves that it was read and kept.
            TXMLConfig c(file());
            c.SetValue("profiles", "zarvo");
            c.Close();
        }
        QCOMPARE(testutil::read_file(file()),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG IVTV=\"no\" profiles=\"zarvo\"/>\n"));
    }

    // Attributes are written by length of name first, then by character code, whatever the order
    // of setting. The encoded name is what counts: 2PASS has five characters and would follow NAME
    // directly, but as _2PASS it has six and lands between VCODEC and abcdef, because the
    // underscore sorts after capitals and before small letters.
    void attribute_order()
    {
        TXMLConfig c(file());
        // Both key lists are in exactly the reverse of the expected order, so a writer that kept
        // insertion order would fail.
        for (const char *k : {"profiles", "OUTPATH", "MPDREI", "XVID", "IVTV", "AVC", "AAC"})
            c.SetValue(k, "v");
        const QString slot = QStringLiteral("profiles/ffmpeg/profile0/");
        for (const char *k : {"abcdef", "2PASS", "VCODEC", "ACODEC", "AACODE", "A1CODE", "NAME"})
            c.SetValue(slot + k, "1");
        c.Close();
        QCOMPARE(testutil::read_file(file()),
                 QByteArray("<?xml version=\"1.0\"?>\n"
                            "<CONFIG AAC=\"v\" AVC=\"v\" IVTV=\"v\" XVID=\"v\" MPDREI=\"v\" "
                            "OUTPATH=\"v\" profiles=\"v\">\n"
                            "  <profiles>\n"
                            "    <ffmpeg>\n"
                            "      <profile0 NAME=\"1\" A1CODE=\"1\" AACODE=\"1\" ACODEC=\"1\" "
                            "VCODEC=\"1\" _2PASS=\"1\" abcdef=\"1\"/>\n"
                            "    </ffmpeg>\n"
                            "  </profiles>\n"
                            "</CONFIG>\n"));
    }

    // The last part of a key names an attribute, the parts before it name elements. Elements keep
    // the order in which they were created, while IVTV, set after the first profile, still goes
    // into the start tag of the root.
    void nested_layout_and_lookup()
    {
        {
            TXMLConfig c(file());
            c.SetValue("profiles/ffmpeg/profile0/NAME", "x");
            c.SetValue("IVTV", "no");
            // VCODEC is an element here, though the same word serves as an attribute name in other
            // keys; only its place in the key decides.
            c.SetValue("profiles/ffmpeg/profile0/VCODEC/CUSTOM", "c");
            c.SetValue("profiles/ffmpeg/profile1/NAME", "y");
            c.SetValue("profiles/mencoder/profile0/NAME", "z");
            c.Close();
        }
        QCOMPARE(testutil::read_file(file()), kNested);
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("profiles/ffmpeg/profile0/NAME"), QStringLiteral("x"));
        QCOMPARE(c.GetValue("profiles/ffmpeg/profile0/VCODEC/CUSTOM"), QStringLiteral("c"));
        QCOMPARE(c.GetValue("profiles/ffmpeg/profile1/NAME"), QStringLiteral("y"));
        QCOMPARE(c.GetValue("profiles/mencoder/profile0/NAME"), QStringLiteral("z"));
        // The two kinds of miss: profile2 does not exist as an element, so the given default comes
        // back; in the next line ffmpeg exists but has no NAME, and without a default the result
        // is empty.
        QCOMPARE(c.GetValue("profiles/ffmpeg/profile2/NAME", "d"), QStringLiteral("d"));
        QCOMPARE(c.GetValue("profiles/ffmpeg/NAME"), QString());
    }

    // An XML name cannot start with a digit or contain a blank, so such keys are stored under an
    // encoded name. A leading digit gets an underscore in front, and a blank becomes an underscore
    // with its hexadecimal code: 3D X is stored as _3D_20X. Callers use the plain key for reading
    // and writing.
    void encoded_names()
    {
        {
            TXMLConfig c(file());
            c.SetValue("profiles/ffmpeg/profile0/2PASS", "true");
            QCOMPARE(c.GetValue("profiles/ffmpeg/profile0/2PASS"), QStringLiteral("true"));
            c.Close();
        }
        QVERIFY(testutil::read_file(file()).contains("<profile0 _2PASS=\"true\"/>"));
        // A file written by hand with the encoded name reads through the plain key.
        testutil::write_file(file(), "<CONFIG><a _2PASS=\"yes\" _3D_20X=\"q\"/></CONFIG>");
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("a/2PASS"), QStringLiteral("yes"));
        QCOMPARE(c.GetValue("a/3D X"), QStringLiteral("q"));
    }

    // A lookup takes the first element of a name at each level and does not go back to try a later
    // one. SetValue follows the same path, so only the first a changes; the second is written back
    // with its content, in the standard indentation.
    void first_element_of_a_name()
    {
        testutil::write_file(file(), "<?xml version=\"1.0\"?>\n<CONFIG>\n <a x=\"1\"/>\n"
                                     " <a x=\"2\"><b y=\"3\"/></a>\n</CONFIG>\n");
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("a/x"), QStringLiteral("1"));
        QCOMPARE(c.GetValue("a/b/y"), QString()); // the first a has no b
        c.SetValue("a/x", "9");
        c.Close();
        QCOMPARE(testutil::read_file(file()),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG>\n  <a x=\"9\"/>\n"
                            "  <a x=\"2\">\n    <b y=\"3\"/>\n  </a>\n</CONFIG>\n"));
    }

    void escapes()
    {
        // Holds each character that needs escaping in a double-quoted attribute, plus some that
        // stay as they are: the greater-than sign, the single quotes and the closing brackets.
        // Tab, line feed and carriage return must become character references, because an XML
        // parser turns the literal characters in an attribute into blanks.
        const QString value = QStringLiteral("a\"b&c<d\te\nf\rg>h 'i' ]]>");
        {
            TXMLConfig c(file());
            c.SetValue("OUTPATH", value);
            c.Close();
        }
        QCOMPARE(testutil::read_file(file()),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG OUTPATH=\"a&quot;b&amp;c&lt;d&#x9;"
                            "e&#xA;f&#xD;g>h 'i' ]]>\"/>\n"));
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("OUTPATH"), value);
    }

    void round_trip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks at both ends") << "  /my dir/  ";
        QTest::newRow("line ends") << "one\r\ntwo\nthree\r";
        // Text that already looks like entities must have its ampersands escaped, or reading would
        // decode it into other characters.
        QTest::newRow("entity-like text") << "&amp; &#x41; &lt;";
        QTest::newRow("quotes") << "\"'\"";
        QTest::newRow("non-ASCII") << QStringLiteral("/home/jürgen/Vidéos/日本");
    }
    // Checks each value twice: that a second object reads it back unchanged, and that the bytes in
    // the file have the expected escaped form. The first check alone would miss a matching mistake
    // in writer and reader.
    void round_trip()
    {
        QFETCH(QString, value);
        {
            TXMLConfig c(file());
            c.SetValue("profiles/ffmpeg/profile0/CUSTOM/CUSTOM", value);
            c.Close();
        }
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("profiles/ffmpeg/profile0/CUSTOM/CUSTOM"), value);
        // The order and the narrow patterns matter. Replacing each ampersand at this point would
        // damage the references just inserted for quotes and line ends, so only the three
        // sequences from the entity-like row are matched. That row becomes &amp;amp; &amp;#x41;
        // &amp;lt; while &quot; and &#xA; do not match and stay intact.
        QVERIFY(testutil::read_file(file()).contains(value.toUtf8().replace('"', "&quot;")
                                                         .replace('\r', "&#xD;")
                                                         .replace('\n', "&#xA;")
                                                         .replace("&a", "&amp;a")
                                                         .replace("&#x4", "&amp;#x4")
                                                         .replace("&l", "&amp;l")));
    }

    // An attribute that is present but empty gives the default, just as a missing one does, so a
    // caller cannot tell the two apart through GetValue.
    void empty_value_reads_as_default()
    {
        testutil::write_file(file(), "<CONFIG OUTPATH=\"\"/>");
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("OUTPATH", "def"), QStringLiteral("def"));
    }

    // Which operations count as a change, and that only a change rewrites the file.
    void rewrite_only_when_changed_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("changes");
        QTest::newRow("set the same value") << "set" << "OUTPATH" << "/out" << false;
        QTest::newRow("set the same nested value") << "set" << "profiles/ffmpeg/profile0/NAME" << "p" << false;
        QTest::newRow("delete an absent value") << "delete" << "AAC" << "" << false;
        // Deleting below elements that do not exist must not create x and y on the way, which
        // would count as a change.
        QTest::newRow("delete a value of an absent element") << "delete" << "x/y/AAC" << "" << false;
        QTest::newRow("delete an absent path") << "deletepath" << "profiles/ffmpeg/profile5" << "" << false;
        QTest::newRow("get only") << "get" << "OUTPATH" << "" << false;
        QTest::newRow("set another value") << "set" << "OUTPATH" << "/other" << true;
        QTest::newRow("set a new key") << "set" << "AAC" << "aac" << true;
        // Counts as a change although GetValue gives the same result before and after: what
        // matters is that the attribute was absent and now exists.
        QTest::newRow("set a new empty key") << "set" << "AAC" << "" << true;
        QTest::newRow("delete a value") << "delete" << "OUTPATH" << "" << true;
        QTest::newRow("delete a path") << "deletepath" << "profiles/ffmpeg" << "" << true;
    }
    void rewrite_only_when_changed()
    {
        QFETCH(QString, op);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, changes);
        // Already in the writer's own layout, so a needless rewrite would produce the same bytes.
        // The content check alone could not detect it; the time stamp check at the end does.
        const QByteArray before = "<?xml version=\"1.0\"?>\n<CONFIG OUTPATH=\"/out\">\n  <profiles>\n"
                                  "    <ffmpeg>\n      <profile0 NAME=\"p\"/>\n    </ffmpeg>\n"
                                  "  </profiles>\n</CONFIG>\n";
        testutil::write_file(file(), before);
        // Must come after the write above, which sets a new time, and before the value is
        // remembered for comparison.
        set_old_mtime(file());
        const qint64 old = mtime(file());
        TXMLConfig c(file());
        if (op == "set")
            c.SetValue(key, value);
        else if (op == "delete")
            c.DeleteValue(key);
        else if (op == "deletepath")
            c.DeletePath(key);
        else
            c.GetValue(key);
        // Asked before Close(), so that it reports the effect of the operation and not the state
        // after saving.
        QCOMPARE(c.Modified(), changes);
        c.Close();
        QCOMPARE(testutil::read_file(file()) != before, changes);
        QCOMPARE(mtime(file()) != old, changes);
    }

    // A missing file is a valid start and gives an empty store. Reads and deletions that find
    // nothing are no change, so Close() creates no file either.
    void missing_file_left_alone()
    {
        {
            TXMLConfig c(file());
            QCOMPARE(c.GetValue("OUTPATH", "d"), QStringLiteral("d"));
            c.DeleteValue("OUTPATH");
            c.DeletePath("profiles/ffmpeg/profile0");
            c.Close();
        }
        QVERIFY(!QFile::exists(file()));
        {
            TXMLConfig c(file());
            c.SetValue("OUTPATH", "/x"); // set but never closed: discarded
        }
        QVERIFY(!QFile::exists(file()));
    }

    // DeletePath removes the element with everything below it. Setting a value under the same path
    // later makes a fresh element at the end of its siblings: profile0 comes after profile2 and no
    // longer has its VCODEC child.
    void delete_path_and_recreate()
    {
        testutil::write_file(file(), kNested);
        {
            TXMLConfig c(file());
            c.DeletePath("profiles/ffmpeg/profile0");
            // The deletion takes effect in memory at once, before anything is written.
            QCOMPARE(c.GetValue("profiles/ffmpeg/profile0/VCODEC/CUSTOM"), QString());
            c.SetValue("profiles/ffmpeg/profile2/NAME", "w");
            c.SetValue("profiles/ffmpeg/profile0/NAME", "again");
            c.Close();
        }
        QCOMPARE(testutil::read_file(file()),
                 QByteArray("<?xml version=\"1.0\"?>\n"
                            "<CONFIG IVTV=\"no\">\n"
                            "  <profiles>\n"
                            "    <ffmpeg>\n"
                            "      <profile1 NAME=\"y\"/>\n"
                            "      <profile2 NAME=\"w\"/>\n"
                            "      <profile0 NAME=\"again\"/>\n"
                            "    </ffmpeg>\n"
                            "    <mencoder>\n"
                            "      <profile0 NAME=\"z\"/>\n"
                            "    </mencoder>\n"
                            "  </profiles>\n"
                            "</CONFIG>\n"));
    }

    // Only elements and attributes are kept. After a change the whole file is written anew in the
    // standard form: the comment, the processing instruction, the loose text and the encoding
    // declaration are gone, single quotes become double, and AVC takes its sorted place between
    // the two existing attributes.
    void reading_ignores_layout()
    {
        testutil::write_file(file(), "<?xml version='1.0' encoding='UTF-8'?>\n<!-- mine -->\n"
                                     "<CONFIG   AAC='aac'\n OUTPATH=\"/a &amp; b\">text<x>"
                                     "<?pi?><y z=\"1\"/></x></CONFIG>");
        TXMLConfig c(file());
        QCOMPARE(c.GetValue("AAC"), QStringLiteral("aac"));
        QCOMPARE(c.GetValue("OUTPATH"), QStringLiteral("/a & b"));
        QCOMPARE(c.GetValue("x/y/z"), QStringLiteral("1"));
        c.SetValue("AVC", "h264");
        c.Close();
        QCOMPARE(testutil::read_file(file()),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG AAC=\"aac\" AVC=\"h264\" "
                            "OUTPATH=\"/a &amp; b\">\n  <x>\n    <y z=\"1\"/>\n  </x>\n</CONFIG>\n"));
    }

    void bad_files_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // '@' stands for the file's path
        // The root name is compared with regard to case, and the next row shows that a longer name
        // beginning with CONFIG is not accepted either.
        QTest::newRow("lower-case root")
            << QByteArray("<?xml version=\"1.0\"?>\n<config IVTV=\"no\"/>\n")
            << "XML file has wrong root element name";
        QTest::newRow("foreign root") << QByteArray("<CONFIGURATION/>")
                                      << "XML file has wrong root element name";
        QTest::newRow("mismatched end tag")
            << QByteArray("<?xml version=\"1.0\"?>\n<CONFIG>\n  <profiles>\n</CONFIG>\n")
            << "In '@' (line 4 pos 9): Opening and ending tag mismatch.";
        QTest::newRow("unquoted attribute")
            << QByteArray("<CONFIG\n IVTV=no/>") << "In '@' (line 2 pos 7): Expected ''' or '\"', but got '[a-zA-Z]'.";
        // A file of zero bytes is an error, unlike a missing file, which gives an empty store.
        QTest::newRow("empty file") << QByteArray()
                                    << "In '@' (line 1 pos 0): Premature end of document.";
        QTest::newRow("second root")
            << QByteArray("<CONFIG/>\n<CONFIG/>")
            << "In '@' (line 2 pos 9): Extra content at end of document.";
        // Refused at the first element past the bound, however deep the file.
        QTest::newRow("one level too deep")
            << testutil::deep_config(257) << "In '@' (line 2 pos 779): " + kTooDeep;
        QTest::newRow("100000 levels deep")
            << testutil::deep_config(100000) << "In '@' (line 2 pos 779): " + kTooDeep;
    }
    // The constructor itself does the parsing and throws, so no object exists afterwards that
    // could save over the file. The last check confirms that the refused content is still there
    // byte for byte.
    void bad_files()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        testutil::write_file(file(), content);
        QCOMPARE(error_of([&] { TXMLConfig c(file()); }), message.replace('@', file()));
        QCOMPARE(testutil::read_file(file()), content);
    }

    // The deepest nesting allowed reads, takes a value and is written back;
    // a key one element deeper is refused before anything is created.
    void nesting_at_the_bound()
    {
        testutil::write_file(file(), testutil::deep_config(256));
        // Names 256 nested elements below the root. The x added to it is an attribute and does not
        // count as a level, so this key is just allowed; with another a in between there are 257
        // elements and SetValue refuses.
        const QString path = QStringList(256, QStringLiteral("a")).join(QLatin1Char('/'));
        {
            TXMLConfig c(file());
            c.SetValue(path + "/x", "deep");
            c.Close();
        }
        TXMLConfig c(file());
        QCOMPARE(c.GetValue(path + "/x"), QStringLiteral("deep"));
        QCOMPARE(error_of([&] { c.SetValue(path + "/a/x", "v"); }), kTooDeep);
        // Reading a key beyond the bound is no error: nothing can be stored there, so the default
        // comes back.
        QCOMPARE(c.GetValue(path + "/a/x", "d"), QStringLiteral("d"));
        QVERIFY(!c.Modified());

        // With an empty store none of the parent elements exist yet. If SetValue created them
        // while walking down and checked the depth only at the end, the store would count as
        // modified and Close() would write a file.
        TXMLConfig empty(file("new"));
        QCOMPARE(error_of([&] { empty.SetValue(path + "/b/x", "v"); }), kTooDeep);
        QVERIFY(!empty.Modified());
        empty.Close();
        QVERIFY(!QFile::exists(file("new")));
    }

    // CanHold says exactly which texts a write and a read give back unchanged.
    void storable_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        QTest::newRow("tab, line feed, carriage return") << units({'a', 9, 'b', 10, 'c', 13, 'd'}) << true;
        // Holds because both characters are written as references; written literally, they would
        // be changed by the parser's line end handling.
        QTest::newRow("CR LF") << units({'a', 13, 10}) << true;
        QTest::newRow("U+0001") << units({'a', 1, 'b'}) << false;
        QTest::newRow("NUL") << units({'a', 0, 'b'}) << false;
        QTest::newRow("U+001F") << units({0x1F}) << false;
        QTest::newRow("DEL and C1 controls") << units({'a', 0x7F, 0x85, 0x9F}) << true;
        QTest::newRow("U+FFFD") << units({0xFFFD}) << true;
        QTest::newRow("U+FFFE") << units({'a', 0xFFFE}) << false;
        QTest::newRow("U+FFFF") << units({0xFFFF, 'b'}) << false;
        // Unicode calls this a noncharacter, but XML allows it, unlike U+FFFE and U+FFFF above.
        QTest::newRow("U+FDD0") << units({0xFDD0}) << true;
        QTest::newRow("pair") << units({'a', 0xD83D, 0xDE00, 'b'}) << true;
        QTest::newRow("U+10FFFF") << units({0xDBFF, 0xDFFF}) << true;
        QTest::newRow("lone high surrogate") << units({'a', 0xD800, 'b'}) << false;
        QTest::newRow("high surrogate at the end") << units({'a', 0xD83D}) << false;
        QTest::newRow("lone low surrogate") << units({'a', 0xDC00, 'b'}) << false;
        QTest::newRow("pair reversed") << units({0xDE00, 0xD83D}) << false;
    }
    // Compares the prediction of CanHold with a real write and read. For rows that do not hold,
    // SetValue and Close() must still succeed and leave a file that can be read, only with a
    // different text; a caller who needs the exact text has to ask CanHold first.
    void storable_text()
    {
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QCOMPARE(TXMLConfig::CanHold(text), holds);
        const QString key = QStringLiteral("profiles/ffmpeg/profile0/NAME");
        {
            TXMLConfig c(file());
            c.SetValue(key, text);
            c.Close();
        }
        TXMLConfig c(file());
        QCOMPARE(c.GetValue(key) == text, holds);
    }

    // A file that is there but cannot be read is never taken for an empty
    // one (which the next change would write over).
    void unreadable_file_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("no read permission") << false;
        QTest::newRow("a directory") << true;
    }
    void unreadable_file()
    {
        QFETCH(bool, directory);
        if (directory) {
            QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("conf")));
        } else {
            // Root may read a file whatever its mode, so the expected error would not occur.
            if (::geteuid() == 0)
                QSKIP("permissions do not keep root from reading");
            // The mode is set after writing and leaves write permission only. Opening for reading
            // fails, yet a later save could succeed, which is why the constructor must stop here
            // instead of starting with an empty store.
            testutil::write_file(file(), "<CONFIG OUTPATH=\"/keep\"/>");
            ::chmod(QFile::encodeName(file()).constData(), 0200);
        }
        QCOMPARE(error_of([&] { TXMLConfig c(file()); }),
                 QStringLiteral("Unable to open file \"%1\"").arg(file()));
    }

    // Covers a missing part in each position: the whole key, the middle, the front and the end,
    // where it would be the attribute name.
    void empty_key_component_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty key") << "";
        QTest::newRow("double slash") << "profiles//NAME";
        QTest::newRow("leading slash") << "/OUTPATH";
        QTest::newRow("trailing slash") << "profiles/";
    }
    // All four operations refuse such a key with the same message. That includes GetValue, which
    // gives the default for a well-formed key that leads nowhere.
    void empty_key_component()
    {
        QFETCH(QString, key);
        const QString msg = QStringLiteral("A part of the pathname is invalid (missing)");
        TXMLConfig c(file());
        QCOMPARE(error_of([&] { c.GetValue(key); }), msg);
        QCOMPARE(error_of([&] { c.SetValue(key, "v"); }), msg);
        QCOMPARE(error_of([&] { c.DeleteValue(key); }), msg);
        QCOMPARE(error_of([&] { c.DeletePath(key); }), msg);
        QVERIFY(!c.Modified());
    }

    void cannot_create()
    {
        // A plain file stands where the path needs a directory, so nothing can be created below
        // it, even by root.
        testutil::write_file(file("notadir"), "plain file");
        const QString path = file("notadir") + "/.zarvoconf";
        // The constructor takes this path for a missing file and does not complain; the error
        // appears only when Close() tries to write.
        TXMLConfig c(path);
        c.SetValue("IVTV", "no");
        QCOMPARE(error_of([&] { c.Close(); }),
                 QStringLiteral("Unable to create file \"%1\"").arg(path));
        QCOMPARE(testutil::read_file(file("notadir")), QByteArray("plain file"));
    }

    // A write that breaks off half-way (a full disk, here a file size limit)
    // leaves the previous content in place and no stray file behind.
    void failed_write_keeps_old_content()
    {
        const QByteArray old = "<?xml version=\"1.0\"?>\n<CONFIG OUTPATH=\"/keep\"/>\n";
        testutil::write_file(file(), old);
        TXMLConfig c(file());
        // Must be far larger than the limit of 4096 bytes set below, so that the write starts and
        // then breaks off.
        c.SetValue("OUTPATH", QString(100000, QLatin1Char('x')));
        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = 4096;
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error code that the store can report.
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The message is kept and compared only after limit and handler are restored. A failing
        // QCOMPARE returns from the function at once and would leave the limit in force for the
        // tests that follow.
        const QString msg = error_of([&] { c.Close(); });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        QCOMPARE(msg, QStringLiteral("Unable to create file \"%1\"").arg(file()));
        QCOMPARE(testutil::read_file(file()), old);
        // Hidden files are listed too, so a temporary file left under a dot name would show up.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"conf"});
    }

    // A $HOME/.zarvoconf that links to a file kept elsewhere: the write goes
    // into that file, the link stays as the user made it, and the new file
    // renamed over the old one leaves nothing beside either.
    void write_through_link_keeps_it_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::newRow("absolute link") << false;
        QTest::newRow("relative link") << true;
    }
    void write_through_link_keeps_it()
    {
        QFETCH(bool, relative);
        QDir d(dir_.path());
        QVERIFY(d.mkdir(QStringLiteral("home")) && d.mkdir(QStringLiteral("store")));
        const QString target = file(QStringLiteral("store/zarvoconf"));
        const QString link = file(QStringLiteral("home/.zarvoconf"));
        // A relative link is resolved from the directory that holds the link, here home, and not
        // from the working directory of the process. A store that used the link text as it stands
        // would look in the wrong place.
        const QByteArray points_to =
            QFile::encodeName(relative ? QStringLiteral("../store/zarvoconf") : target);
        testutil::write_file(target, "<?xml version=\"1.0\"?>\n<CONFIG OUTPATH=\"/old\"/>\n");
        QCOMPARE(::symlink(points_to.constData(), QFile::encodeName(link).constData()), 0);
        {
            TXMLConfig c(link);
            c.SetValue("OUTPATH", "/new");
            c.Close();
        }
        // Renaming the new file onto the link's own path would have replaced the link with a plain
        // file.
        QVERIFY(QFileInfo(link).isSymLink());
        // readlink() adds no terminating zero. The zeroed buffer and the size reduced by one make
        // sure that there is one for the QByteArray below.
        char held[4096] = {};
        QCOMPARE(::readlink(QFile::encodeName(link).constData(), held, sizeof held - 1),
                 ssize_t(points_to.size()));
        QCOMPARE(QByteArray(held), points_to);
        QCOMPARE(testutil::read_file(target),
                 QByteArray("<?xml version=\"1.0\"?>\n<CONFIG OUTPATH=\"/new\"/>\n"));
        const auto all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        QCOMPARE(QDir(file(QStringLiteral("home"))).entryList(all), QStringList{".zarvoconf"});
        QCOMPARE(QDir(file(QStringLiteral("store"))).entryList(all), QStringList{"zarvoconf"});
    }

    // Saving replaces the old file by a newly created one, which would otherwise have the mode it
    // was created with. The old mode therefore has to be carried over.
    void replaced_file_keeps_permissions()
    {
        testutil::write_file(file(), "<CONFIG/>");
        ::chmod(QFile::encodeName(file()).constData(), 0640);
        TXMLConfig c(file());
        c.SetValue("IVTV", "no");
        c.Close();
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file()).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also contains and keeps permissions,
        // set-id and sticky bits.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(XmlConfigTest)
#include "test_xmlconfig.moc"
