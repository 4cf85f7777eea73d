#pragma once
// The main window.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include "main/vitem.h"
#include "ui_Zarvomat.h"

class QMenu;
class QTimer;
class QFileDialog;
class TProcess;
struct CommandFiles;

extern VL item_list;

class Tzarvoform : public QMainWindow, public Ui::Tzarvoform {
    Q_OBJECT
public:
    explicit Tzarvoform(const QStringList &arguments = QStringList(), QWidget *parent = nullptr);
    // The arguments as the system gave their bytes, which a text cannot
    // always hold.
    explicit Tzarvoform(const QList<QByteArray> &arguments, QWidget *parent = nullptr);
    ~Tzarvoform() override;

    // Target path of a row's file.
    QString output_name(int row);
    void load_profile_menu();

    // Jobs and sequencing.
    void start_job(const QString &command, int row, int file_no, int file_count);
    void prepare_batch();
    // Arms the two-pass encoding of the selected row; both passes write target.
    void start_twopass(const QString &target);
    void next_job(int index);

    // Command builders; each gives the empty text unless its encoder is checked.
    QString ffmpeg_command(const QString &input, int index, int pass);
    QString mencoder_command(const QString &input, int index, int pass);
    QString theora_command(const QString &input, int index);

    // Components without a window of their own.
    TProcess *Process1 = nullptr;
    QTimer *Timer1 = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *Profile_Menu = nullptr;
    QMenu *MenuItem2 = nullptr;        // "ffmpeg" submenu
    QMenu *fftheo_submenu = nullptr;   // "ffmpeg2theora" submenu
    QMenu *mencoder_submenu = nullptr; // "mencoder" submenu
    QMenu *prio_menu = nullptr;

    // Job state of batch and two-pass sequences.
    int file_index = 0;
    int pass_no = 0;
    bool batch_running = false;
    bool twopass_running = false;
    bool batch_twopass_running = false;

    // Row number that stands for the file of a running two-pass encoding,
    // held apart from the list so that editing the list cannot change it.
    // Its output_name is the target fixed for both passes.
    static constexpr int kTwopassRow = -2;
    // The item of a row (or of kTwopassRow); nullptr when there is none.
    const vitem *row_item(int row) const;
    // Index of the first selected row, -1 when none is selected.
    int selected_row() const;
    // Two passes: ffmpeg or mencoder checked with its dialog's two-pass box on.
    bool twopass_chosen() const;
    // "ffmpeg", "mencoder" or "ffmpeg2theora", by the checked encoder.
    QString checked_tool() const;

public slots:
    void FormCreate();
    void FormClose();
    void FormDropFiles(const QStringList &files);
    void Open_ButtonClick();
    void Remove_ButtonClick();
    void Clear_Files_ButtonClick();
    void Button2Click();
    void Save_Profile_ButtonClick();
    void Profile_MenuPopup();
    void profile_popc();
    void profile_popd();
    void profile_pope();
    void Normal_menu_itemClick();
    void play_itemClick();
    void Clear_buttonClick();
    void Exit_ButtonClick();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void ShowInfoItemClick();
    void Create_Command_ButtonClick();
    void Convert_ButtonClick();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Local files dropped on the window go to FormDropFiles.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool inputs_and_directory_given();
    // Convert, the encoder and option groups and the progress window's
    // Close, View Program Output and Stop, by whether a job runs. When they
    // come back, so does the main window's focus, unless the user moved it.
    void set_job_controls(bool running);
    QString build_command(const QString &input, int row, int pass);
    bool sequence_may_step();
    void skip_line(const QString &target);
    void end_spent_batches();
    bool job_allowed(const CommandFiles &files, const QString &selected,
                     bool *sequence_flag = nullptr);
    QString checked_step(const QString &input, int row, int pass, bool &flag, CommandFiles &files);
    QString pass2_command(bool &flag);

    QList<QByteArray> arguments_;
    vitem twopass_item{QString()};
    // What both passes of the file write: fixed by Convert for one file, by
    // the pass 1 step for a batch row; empty until then.
    QString twopass_target;
    // Whether set_job_controls last turned the controls off; the main
    // window's focus widget when it did, and the one Qt moved the focus to.
    bool job_controls_off_ = false;
    QPointer<QWidget> focus_before_job_;
    QPointer<QWidget> focus_moved_to_;
};

extern Tzarvoform *zarvoform;
