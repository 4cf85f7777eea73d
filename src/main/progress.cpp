#include "main/progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTimer>

#include "main/globals.h"
#include "main/outshow.h"
#include "platform/lcl.h"
#include "platform/process.h"

Tprogressform *progressform = nullptr;

namespace {
// One tick reads for at most this long, so an encoder that writes faster
// than we read cannot keep the window from responding; the rest waits for
// the next tick.
constexpr qint64 kTickBudgetMs = 25;
const QString kAborted = QStringLiteral("<<<Aborted !>>>");
const QString kClosing = QStringLiteral("Waiting for the encoder to close its file ...");
} // namespace

Tprogressform::Tprogressform(QWidget *parent)
    : QWidget(parent), own_process_(std::make_unique<TProcess>()),
      decoder_(QStringDecoder::System)
{
    setupUi(this);
    lcl::close_by_keys(this, close_button);
    setFixedSize(size());
    own_process_->Options = poUsePipes | poStderrToOutPut | poNoConsole;
    Process1 = own_process_.get();
    IdleTimer1 = new QTimer(this);
    IdleTimer1->setInterval(100);
    connect(IdleTimer1, &QTimer::timeout, this, &Tprogressform::IdleTimer1Timer);
    // Quitting closes every window, and a window that refuses keeps the
    // program from ending; we must know when that close comes.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    FormCreate();
}

Tprogressform::~Tprogressform() = default;

void Tprogressform::FormCreate()
{
    lcl::guard([&] { Memo1->clear(); });
}

void Tprogressform::init_all(int max, TProcess *process, const QString &name, int file_no,
                             int file_count, bool *batch_ref, bool *twopass_ref,
                             bool *batch_twopass_ref, const QString &tool_name)
{
    out_buf.clear();
    tool = tool_name;
    if (max < 0) {
        max_val = 0;
        ivtv_mode = true;
    } else {
        max_val = max;
        ivtv_mode = false;
    }
    batch_running_ref = batch_ref;
    twopass_running_ref = twopass_ref;
    batch_twopass_running_ref = batch_twopass_ref;
    Process1 = process;
    ProgressBar1->setRange(0, max_val);
    set_bar(0);
    if (ivtv_mode) {
        Memo1->appendPlainText(QStringLiteral("Recording from IVTV Device"));
        Memo1->appendPlainText(QStringLiteral("Press \"Stop\" to finish recording"));
    } else {
        Memo1->appendPlainText(QStringLiteral("Processing File ") + name);
        if (file_count > 1)
            Memo1->appendPlainText(QStringLiteral("(%1 of %2)").arg(file_no).arg(file_count));
    }
    cur_pos = 0;
    stopping_ = false;
    success_.reset(progress::success_marker(tool));
    failure_.reset(progress::failure_lines(tool));
    decoder_ = QStringDecoder(QStringDecoder::System);
    IdleTimer1->start();
    if (Output_Form)
        Output_Form->Memo1->clear();
}

void Tprogressform::take_read(const QString &text)
{
    progress::collect_output(out_buf, text);
    success_.feed(text);
    failure_.feed(text);
    if (ivtv_mode || stopping_)
        return;
    const QString marker = progress::progress_marker(tool);
    const QString tail = progress::read_tail(tool, text);
    if (marker.isEmpty() || !contains_text(marker, tail))
        return;
    QString shown = tail;
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Label1->setText(shown);
    int bar = bar_pos_;
    progress::update_progress(tool, tail, cur_pos, bar, max_val);
    set_bar(bar);
}

void Tprogressform::set_bar(int position)
{
    // The raw position is kept apart from the shown one: with a maximum of 100, a position of 104
    // stays 104 in bar_pos_ while the bar shows 100. The clamp is needed because QProgressBar
    // ignores a value outside its range.
    bar_pos_ = position;
    ProgressBar1->setValue(qBound(ProgressBar1->minimum(), position, ProgressBar1->maximum()));
}

// A bar of maximum 0 (a clip under a second, an unknown duration, a
// recording) is drawn as a busy bar; once its job has ended it stands still.
void Tprogressform::still_bar(bool full)
{
    if (ProgressBar1->maximum() > ProgressBar1->minimum())
        return;
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(full ? 1 : 0);
}

QString Tprogressform::decode(const QByteArray &bytes)
{
    // The decoder keeps state: a multibyte character split between two reads is completed by the
    // second, so bytes must pass through here once and in order.
    return decoder_.decode(bytes);
}

void Tprogressform::IdleTimer1Timer()
{
    lcl::guard([&] { poll(); });
}

void Tprogressform::poll()
{
    if (!Process1) {
        IdleTimer1->stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool read_any = false;
    // A pass that read something is followed by another while time remains, so a process that
    // ended meanwhile is noticed in the same tick. The loop ends when a pass reads nothing, the
    // budget is spent or the process is over.
    for (;;) {
        if (!Process1->Running()) {
            finish();
            break;
        }
        const bool got = read_waiting(clock);
        read_any = read_any || got;
        if (!got || clock.elapsed() >= kTickBudgetMs)
            break;
    }
    if (read_any)
        Memo1->moveCursor(QTextCursor::End);
}

// Drains what the pipe holds, within the tick's time.
bool Tprogressform::read_waiting(const QElapsedTimer &clock)
{
    bool got = false;
    int n = Process1->NumBytesAvailable();
    while (n > 0) {
        const QByteArray bytes = Process1->Read(n);
        // An empty read in spite of a positive count would otherwise repeat without end.
        if (bytes.isEmpty())
            break;
        got = true;
        take_read(decode(bytes));
        // The clock was started in poll, so the budget covers the whole tick and not each call.
        if (clock.elapsed() >= kTickBudgetMs)
            break;
        n = Process1->NumBytesAvailable();
    }
    return got;
}

void Tprogressform::finish()
{
    const int n = Process1->NumBytesAvailable();
    if (n > 0) {
        const QString rest = decode(Process1->Read(n));
        out_buf += rest;
        success_.feed(rest);
        failure_.feed(rest);
    }
    failure_.end();
    // ffmpeg stopped by the termination signal prints its success marker.
    if (stopping_) {
        end_stopped();
        return;
    }
    // A recording that ends without Stop (no device, a device gone, the
    // encoder's own error) is reported as a conversion is.
    set_bar(progress::end_position(tool, cur_pos, bar_pos_, max_val));
    IdleTimer1->stop();
    setWindowTitle(QStringLiteral("Finished !"));
    if (progress::job_succeeded(success_.found(), failure_.found(), Process1->ExitStatus())) {
        if (Output_Form)
            Output_Form->init_all(out_buf);
        Memo1->appendPlainText(QStringLiteral("----------->Success !"));
        still_bar(true);
    } else {
        if (Output_Form && !lcl::Trim(out_buf).isEmpty())
            Output_Form->init_all(out_buf);
        Memo1->appendPlainText(QStringLiteral("----------->FAILED !"));
        still_bar(false);
    }
    Label1->clear();
}

void Tprogressform::stop_buttonClick()
{
    lcl::guard([&] {
        // No batch row or pass may follow, however long the encoder takes.
        for (bool *flag : {batch_running_ref, twopass_running_ref, batch_twopass_running_ref})
            if (flag)
                *flag = false;
        if (Process1 && Process1->Running()) {
            // The encoder needs a moment to close its file (a recording ends
            // only so). The poller keeps reading meanwhile, so that it cannot
            // stall on a full pipe, and reports the end.
            Process1->Terminate();
            stopping_ = true;
            Label1->setText(kClosing);
            if (!IdleTimer1->isActive())
                IdleTimer1->start();
            return;
        }
        end_stopped();
    });
}

void Tprogressform::end_stopped()
{
    stopping_ = false;
    IdleTimer1->stop();
    Label1->clear();
    still_bar(false);
    if (!contains_text(kAborted, Memo1->toPlainText()))
        Memo1->appendPlainText(kAborted);
}

// Nothing could reach a recording once the program has gone. It is not
// waited for: it closes its file after the program has ended, as a
// conversion finishes its own.
void Tprogressform::end_recording()
{
    if (ivtv_mode && IdleTimer1->isActive() && Process1 && Process1->Running()
        && !Process1->Guarded())
        Process1->Terminate();
}

void Tprogressform::set_job_buttons(bool running)
{
    // Qt hands the focus of a disabled Stop on to "View Program Output",
    // where the next Space would open that window.
    const bool stop_had_focus = focusWidget() == stop_button;
    close_button->setEnabled(!running);
    out_button->setEnabled(!running);
    stop_button->setEnabled(running);
    if (stop_had_focus && !running)
        close_button->setFocus();
}

void Tprogressform::out_buttonClick()
{
    lcl::guard([&] {
        Output_Form->show();
        Output_Form->raise();
        Output_Form->activateWindow();
    });
}

void Tprogressform::close_buttonClick()
{
    lcl::guard([&] { hide(); });
}

// While a process runs, Close is disabled and the window manager's close is
// refused too: hidden, the window could no longer stop the job. Quitting
// still closes it; the job is left running.
void Tprogressform::closeEvent(QCloseEvent *event)
{
    if (!quitting_ && Process1 && Process1->Running()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool Tprogressform::eventFilter(QObject *watched, QEvent *event)
{
    // The quit is only noted and the event passed on, so the program ends as usual; the flag then
    // lets closeEvent accept while a job runs.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        quitting_ = true;
    return QWidget::eventFilter(watched, event);
}
