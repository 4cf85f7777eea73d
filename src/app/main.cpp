/*
 * Starts Qt, creates the windows and runs the event loop; an exception during creation is printed
 * to stderr and ends the program with code 1.
 */
#include <QApplication>
#include <cstdio>

#include "app/app.h"
#include "main/Zarvomat.h"
#include "platform/errors.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The loop now waits for an explicit quit, such as the one in the main window's closeEvent.
    QApplication::setQuitOnLastWindowClosed(false);
    // What Qt left of the arguments are input files.
    try {
        create_windows(argc, argv);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    zarvoform->show();
    const int rc = QApplication::exec();
    destroy_windows();
    return rc;
}
