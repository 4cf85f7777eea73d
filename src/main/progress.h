#pragma once
#include <QString>
#include <QStringDecoder>
#include <QWidget>
#include <memory>

#include "main/progress_parse.h"
#include "ui_progress.h"

class QElapsedTimer;
class QTimer;
class TProcess;

class Tprogressform : public QWidget, public Ui::Tprogressform {
    Q_OBJECT
public:
    explicit Tprogressform(QWidget *parent = nullptr);
    ~Tprogressform() override;
    // Prepares the window for one job; a negative max selects recording mode.
    void init_all(int max, TProcess *process, const QString &name, int file_no, int file_count,
                  bool *batch_ref, bool *twopass_ref, bool *batch_twopass_ref,
                  const QString &tool);

    // The program ends: a running recording is ended as Stop does, by its
    // guard once the program has gone (or now, when it has none); anything
    // else is left alone.
    void end_recording();
    // Close and "View Program Output" while no job runs, Stop while one
    // runs.
    void set_job_buttons(bool running);

    // Takes one read of the job's output: keeps it, watches for the success
    // marker and the failure lines and moves the bar when the read's tail
    // holds a progress marker.
    void take_read(const QString &text);
    // Where the bar stands (may lie beyond its maximum, which shows full).
    int bar_position() const { return bar_pos_; }
    // Whether the tool's success marker has appeared in this job's output.
    bool success_seen() const { return success_.found(); }

    int max_val = 0;
    int cur_pos = 0;
    bool *batch_running_ref = nullptr;
    bool *twopass_running_ref = nullptr;
    bool *batch_twopass_running_ref = nullptr;
    QString out_buf;
    bool ivtv_mode = false;
    QString tool;

    TProcess *Process1 = nullptr; // the process of the job followed
    QTimer *IdleTimer1 = nullptr;

public slots:
    void FormCreate();
    void IdleTimer1Timer();
    void stop_buttonClick();
    void out_buttonClick();
    void close_buttonClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    bool read_waiting(const QElapsedTimer &clock);
    void finish();
    // The stopped job's encoder has ended: the window shows the abort.
    void end_stopped();
    void set_bar(int position);
    // Ends a busy bar: full or empty.
    void still_bar(bool full);
    QString decode(const QByteArray &bytes);

    std::unique_ptr<TProcess> own_process_; // the window's own, never started
    int bar_pos_ = 0;
    progress::MarkerScan success_;
    progress::LineScan failure_;
    bool quitting_ = false; // the program has begun to end
    bool stopping_ = false; // Stop was pressed; the encoder closes its file
    QStringDecoder decoder_;
};

extern Tprogressform *progressform;
