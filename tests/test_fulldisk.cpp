// A full disk: no write of the configuration file changes its bytes, and
// each failure is reported. Runs on a real full file system (a small tmpfs,
// filled), skipped with the reason where none can be mounted.
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "platform/errors.h"
#include "platform/xmlconfig.h"
#include "settings/ffmpegset.h"
#include "support/fulldisk.h"
#include "support/testutil.h"

namespace {

// A file from earlier runs: two profiles and a saved output directory.
const QByteArray kStored = "<?xml version=\"1.0\"?>\n"
                           "<CONFIG IVTV=\"no\" OUTPATH=\"/home/user/videos\" profiles=\"zarvo\">\n"
                           "  <profiles>\n"
                           "    <ffmpeg>\n"
                           "      <profile0 NAME=\"phone\" VSIZE=\"3\" ACODEC=\"2\" VCODEC=\"4\""
                           " TARGET=\"0\" EXTENSION=\".mp4\"/>\n"
                           "      <profile1 NAME=\"archive\" VSIZE=\"0\" ACODEC=\"1\" VCODEC=\"5\""
                           " TARGET=\"0\" EXTENSION=\".mkv\"/>\n"
                           "    </ffmpeg>\n"
                           "  </profiles>\n"
                           "</CONFIG>\n";

QString cannot_create(const QString &path)
{
    return QStringLiteral("Unable to create file \"%1\"").arg(path);
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { testutil::private_mounts(); }

private:
    std::unique_ptr<testutil::Sandbox> sandbox;
    std::unique_ptr<testutil::Boxes> boxes;
    std::unique_ptr<testutil::FullDisk> disk;

    QString confpath() const { return disk->file(QStringLiteral(".zarvoconf")); }

    // Home on the disk, holding conf as the configuration file (none when
    // null); the disk is filled after the windows, if wanted, have started.
    bool start(const QByteArray &conf, bool windows)
    {
        qputenv("HOME", QFile::encodeName(disk->path()));
        if (!conf.isNull())
            testutil::write_file(confpath(), conf);
        if (windows)
            create_windows({});
        return disk->fill();
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<testutil::Sandbox>();
        boxes = std::make_unique<testutil::Boxes>();
        disk = std::make_unique<testutil::FullDisk>();
        if (!disk->mounted())
            QSKIP(qPrintable(disk->why_not()));
    }
    void cleanup()
    {
        destroy_windows();
        disk.reset();
        boxes.reset();
        sandbox.reset();
    }

    void storeKeepsTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("outpath");
        QTest::newRow("no file yet") << QByteArray() << "/out";
        QTest::newRow("small write") << kStored << "/out";
        // More than Qt's 16 KiB write buffer, so written before any flush.
        QTest::newRow("large write") << kStored << QString(20000, QLatin1Char('x'));
    }
    void storeKeepsTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, outpath);
        QVERIFY(start(before, false));
        const QStringList listing = entries(disk->path());
        TXMLConfig cfg(confpath());
        cfg.SetValue(QStringLiteral("OUTPATH"), outpath);
        QString raised;
        try {
            cfg.Close();
        } catch (const EXMLConfig &e) {
            raised = e.message();
        }
        QCOMPARE(raised, cannot_create(confpath()));
        QCOMPARE(QFile::exists(confpath()), !before.isNull());
        QCOMPARE(testutil::read_file(confpath()), before);
        QCOMPARE(entries(disk->path()), listing); // no temporary file left

        // The same write goes through once there is room.
        disk->make_room();
        cfg.Close();
        QCOMPARE(TXMLConfig(confpath()).GetValue(QStringLiteral("OUTPATH")), outpath);
    }

    // Start-up stores the driver flag at the first start; that fails and
    // ends the program, leaving no empty file to break the next start.
    void firstStartEndsWithTheMessage()
    {
        QVERIFY(start(QByteArray(), false));
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/zarvo"), {});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.endsWith(cannot_create(confpath()) + QLatin1Char('\n')), qPrintable(err));
        QCOMPARE(entries(disk->path()), QStringList{QStringLiteral("filler")});
    }

    void profileSaveKeepsTheFile()
    {
        QVERIFY(start(kStored, true));
        ffmpegform->show();
        boxes->inputs << QStringLiteral("third");
        ffmpegform->profile_button->click();
        QVERIFY(boxes->inputs.isEmpty());
        QCOMPARE(boxes->errors, QStringList{cannot_create(confpath())});
        QCOMPARE(boxes->messages, QStringList());
        QCOMPARE(testutil::read_file(confpath()), kStored);
        QCOMPARE(entries(disk->path()), (QStringList{".zarvoconf", "filler"}));
    }

    void closeKeepsTheFileAndTheWindow()
    {
        QVERIFY(start(kStored, true));
        zarvoform->show();
        zarvoform->DirectoryEdit1->setText(QStringLiteral("/home/user/new"));
        zarvoform->Exit_Button->click();
        QCOMPARE(boxes->errors, QStringList{cannot_create(confpath())});
        QVERIFY(zarvoform->isVisible());
        QCOMPARE(testutil::read_file(confpath()), kStored);
        QCOMPARE(entries(disk->path()), (QStringList{".zarvoconf", "filler"}));
    }
};

QTEST_MAIN(FullDiskTest)
#include "test_fulldisk.moc"
