// Starting one encoder job on the main window's process object.
#include "main/Zarvomat.h"

#include <QAction>

#include "main/progress.h"
#include "main/tools.h"
#include "platform/errors.h"
#include "platform/lcl.h"
#include "platform/process.h"

namespace {

// Throws for a row with no item instead of returning null, so callers can use the result without a
// check.
const vitem *job_item(const Tzarvoform *w, int row)
{
    const vitem *item = w->row_item(row);
    if (!item)
        throw Exception(QStringLiteral("List index (%1) out of bounds").arg(row));
    return item;
}

} // namespace

void Tzarvoform::start_job(const QString &command, int row, int file_no, int file_count)
{
    // The output is read, and the job judged, as that of the encoder the
    // command runs, whichever encoder is checked.
    const Tool *job = job_tool(command, checked_tool());
    const QString tool = job ? job->name : QString();

    const bool recording = ivtv_check->isChecked();
    int max = 0;
    if (!recording) {
        if (tool == QLatin1String("ffmpeg") || tool == QLatin1String("ffmpeg2theora"))
            max = lcl::StrToIntDef(job_item(this, row)->get_length(), 1000);
        else if (tool == QLatin1String("mencoder"))
            max = 100;
    }

    Process1->CommandLine = command;
    Process1->Options = poUsePipes | poStderrToOutPut | poNoConsole;
    // The terminal's signals (Ctrl+C, a closed terminal) are the program's.
    Process1->ApartFromTerminal = true;
    // A recording would fill the disk once no Stop can reach it; a
    // conversion finishes its file when the program has gone.
    Process1->EndsWithProgram = recording;
    if (Idle_menu_item->isChecked())
        Process1->Priority = ppIdle;
    else if (high_menu_item->isChecked())
        Process1->Priority = ppHigh;
    else if (realtime_menu_item->isChecked())
        Process1->Priority = ppRealTime;
    else
        Process1->Priority = ppNormal;

    progressform->setWindowTitle(QStringLiteral("Encoding ... Please Wait !"));
    if (recording)
        progressform->init_all(-1, Process1, QStringLiteral("ivtv"), 0, 0, &batch_running,
                               &twopass_running, &batch_twopass_running, tool);
    else
        progressform->init_all(max, Process1, job_item(this, row)->get_name(), file_no, file_count,
                               &batch_running, &twopass_running, &batch_twopass_running, tool);
    progressform->show();
    progressform->raise();
    progressform->activateWindow();

    // From the job's first moment, not only from the timer's next tick: a
    // progress window closed meanwhile could no longer stop the job.
    set_job_controls(true);
    try {
        Process1->Execute();
    } catch (...) {
        // The armed window reports the job as failed; nothing runs to stop.
        set_job_controls(false);
        throw;
    }
}
