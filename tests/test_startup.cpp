// Start-up: the eleven windows, created once each.
#include <QApplication>
#include <QtTest>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "support/testutil.h"

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowTitle()
    {
        testutil::Sandbox sandbox;
        create_windows({});
        QVERIFY(zarvoform);
        QCOMPARE(zarvoform->windowTitle(), QStringLiteral("Zarvo Video Converter"));
        destroy_windows();
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
