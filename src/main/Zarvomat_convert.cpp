// Create Command, Convert and the batch and two-pass sequencer.
#include "main/Zarvomat.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "main/command_files.h"
#include "main/globals.h"
#include "main/progress.h"
#include "main/tools.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "settings/ffmpegset.h"
#include "settings/mencset.h"

namespace {

const QString kCaptureRefusal = QStringLiteral(
    "\"2 Pass Encoding\" and \"Batch Conversion\" cannot be used with ivtv-Device as input");
const QString kOwnInput = QStringLiteral(
    "The Target File is the input file itself. Please choose another output directory or extension !");
const QString kOwnConfig = QStringLiteral(
    "The Target File is the configuration file, which holds your profiles. Please choose another "
    "output directory or extension !");

// Links are followed, so a link whose destination is gone counts as no target.
bool target_exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Deletes a target that writing would replace anyway; a folder, a device
// or a FIFO is left alone. A failed deletion is not reported.
void delete_target(const QString &path)
{
    if (plain_file(path))
        QFile::remove(path);
}

// The files a question names: the first few, then how many more.
QString listed(const QStringList &files)
{
    constexpr int kShown = 5;
    QStringList lines = files.mid(0, kShown);
    if (files.size() > kShown)
        lines << QStringLiteral("and %1 more").arg(files.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}

// Asks before the command writes over existing files; true for Yes.
bool overwrite_allowed(const QStringList &existing)
{
    return existing.isEmpty()
        || lcl::QuestionYesNo(QStringLiteral("Target exists !"),
                              QStringLiteral("The Target File already exists. Overwrite ?"),
                              listed(existing));
}

QStringList merged(QStringList a, const QStringList &b)
{
    for (const QString &f : b)
        if (!a.contains(f))
            a << f;
    return a;
}

} // namespace

const vitem *Tzarvoform::row_item(int row) const
{
    // Tested before the range check, which would turn -2 into null. The pointer to twopass_item
    // survives edits of the list, while one taken from item_list is valid until that item is
    // removed.
    if (row == kTwopassRow)
        return &twopass_item;
    return row >= 0 && row < item_list.size() ? item_list.at(row) : nullptr;
}

int Tzarvoform::selected_row() const
{
    // Qt does not promise the selection in row order, so the smallest index is searched: with rows
    // 4 and 2 selected the result is 2.
    const QList<QTreeWidgetItem *> sel = ListView1->selectedItems();
    if (sel.isEmpty())
        return -1;
    int best = -1;
    for (QTreeWidgetItem *it : sel) {
        const int i = ListView1->indexOfTopLevelItem(it);
        if (i >= 0 && (best < 0 || i < best))
            best = i;
    }
    return best;
}

bool Tzarvoform::twopass_chosen() const
{
    // A two-pass box counts while its own encoder is checked; one left ticked in the other dialog
    // has no effect, and ffmpeg2theora runs as a single pass.
    return (ffmpegrad->isChecked() && ffmpegform->twopass_check->isChecked())
        || (mencoderrad->isChecked() && mencset->twopass_check->isChecked());
}

QString Tzarvoform::checked_tool() const
{
    if (ffmpegrad->isChecked())
        return QStringLiteral("ffmpeg");
    if (mencoderrad->isChecked())
        return QStringLiteral("mencoder");
    if (fftherad->isChecked())
        return QStringLiteral("ffmpeg2theora");
    return QString();
}

// The first two checks of both buttons; false after showing their message.
bool Tzarvoform::inputs_and_directory_given()
{
    // A capture reads from the device, so it needs no rows, but it still needs a directory to
    // write to.
    if (item_list.isEmpty() && !ivtv_check->isChecked()) {
        lcl::ShowMessage(QStringLiteral("No Input Files given !"));
        return false;
    }
    if (lcl::Trim(DirectoryEdit1->text()).isEmpty()) {
        lcl::ShowMessage(QStringLiteral("No output directory given !"));
        return false;
    }
    return true;
}

// Puts the command text into the memo and starts nothing; Convert runs it later. The order of the
// checks decides which message appears when several conditions fail.
void Tzarvoform::Create_Command_ButtonClick()
{
    lcl::guard([this] {
        const bool capture = ivtv_check->isChecked();
        if (!inputs_and_directory_given())
            return;
        const int row = selected_row();
        // Batch works through the whole list and a capture uses no file, so neither needs a
        // selection.
        if (row < 0 && !batch_check->isChecked() && !capture) {
            lcl::ShowMessage(QStringLiteral("Please select an input file !"));
            return;
        }
        const bool twopass = twopass_chosen();
        if (capture && (batch_check->isChecked() || twopass)) {
            lcl::ShowMessage(kCaptureRefusal);
            return;
        }
        if (batch_check->isChecked()) {
            // A batch has one command per file, built when that file's turn comes in next_job, so
            // the memo gets a hint instead. %1 stands for the double quote.
            Command_Memo->setPlainText(
                QStringLiteral("Press %1convert%1 to start batch conversion").arg(QLatin1Char('"')));
            return;
        }
        // Stays empty for a capture without a selection; the capture branches below pass "ivtv"
        // instead of this path.
        const QString path = row >= 0 ? item_list.at(row)->path : QString();
        QString text;
        // Pass 0 asks for a single-pass command, 1 and 2 for the halves of a two-pass encoding,
        // written on separate lines. Two-pass and capture cannot both be on here, because that
        // pair was refused above.
        if (ffmpegrad->isChecked()) {
            if (twopass)
                text = ffmpeg_command(path, row, 1) + QLatin1Char('\n') + ffmpeg_command(path, row, 2);
            else if (capture)
                text = ffmpeg_command(QStringLiteral("ivtv"), 0, 0);
            else
                text = ffmpeg_command(path, row, 0);
        } else if (mencoderrad->isChecked()) {
            if (twopass)
                text = mencoder_command(path, row, 1) + QLatin1Char('\n')
                    + mencoder_command(path, row, 2);
            else if (capture)
                text = mencoder_command(QStringLiteral("ivtv"), 0, 0);
            else
                text = mencoder_command(path, row, 0);
        } else if (fftherad->isChecked()) {
            text = capture ? theora_command(QStringLiteral("ivtv"), 0) : theora_command(path, row);
        }
        // Built in full first, so a failing builder leaves the old text.
        Command_Memo->setPlainText(text);
    });
}

void Tzarvoform::Convert_ButtonClick()
{
    lcl::guard([this] {
        if (Process1->Running())
            return;
        const bool capture = ivtv_check->isChecked();
        const bool batch = batch_check->isChecked();
        if (!inputs_and_directory_given())
            return;
        if (!batch) {
            if (!contains_text(checked_tool(), Command_Memo->toPlainText())) {
                lcl::ShowMessage(QStringLiteral("No valid command !"));
                Command_Memo->setPlainText(
                    QStringLiteral("Create a command first or choose batch conversion"));
                return;
            }
        }
        const bool twopass = twopass_chosen();
        if (capture && (batch || twopass)) {
            lcl::ShowMessage(kCaptureRefusal);
            return;
        }
        if (batch) {
            prepare_batch();
            return;
        }
        const int row = selected_row();
        if (!capture && row < 0) {
            lcl::ShowMessage(QStringLiteral("Please select an input file !"));
            return;
        }
        // A two-pass encoding runs the commands built from the settings,
        // both passes writing the target fixed here; a single job runs the
        // command in the window, which may have been built for other
        // settings or another row, or typed.
        const QString command = Command_Memo->toPlainText();
        const QString selected = capture ? QString() : item_list.at(row)->path;
        QStringList existing;
        QString target;
        if (twopass) {
            const CommandFiles pass1 = read_command(build_command(selected, row, 1), checked_tool());
            const CommandFiles pass2 = read_command(build_command(selected, row, 2), checked_tool());
            if (!job_allowed(pass1, selected) || !job_allowed(pass2, selected))
                return;
            existing = merged(existing_writes(pass1), existing_writes(pass2));
            target = pass2.target;
        } else {
            const CommandFiles files = read_command(command, checked_tool());
            if (!job_allowed(files, selected))
                return;
            existing = existing_writes(files);
            target = files.target;
        }
        progressform->Memo1->clear();
        if (!overwrite_allowed(existing))
            return;
        // Only the plain target goes: the encoder would refuse to replace
        // it, where it writes over the others itself.
        if (!existing.isEmpty())
            delete_target(target);
        if (twopass) {
            start_twopass(output_name(row));
            return;
        }
        start_job(command, capture ? 0 : row, 1, 1);
    });
}

// The checks every job makes before anything is deleted or started: no
// shell syntax, nothing written over the selected file, a file the command
// reads or the configuration file, and the encoder found, behind a wrapper
// too. A refusal is shown and gives false, the sequence of sequence_flag
// ended first; a missing program raises "Executable not found".
bool Tzarvoform::job_allowed(const CommandFiles &files, const QString &selected, bool *sequence_flag)
{
    QString refusal, file;
    if (!files.shell_word.isEmpty()) {
        refusal = QStringLiteral("The command is run without a shell: \"%1\" would be handed to the "
                                 "encoder as it stands. Please remove it !")
                      .arg(files.shell_word);
    } else {
        file = overwritten_file(files, {selected, confpath});
        if (!file.isEmpty())
            refusal = same_file(file, confpath) ? kOwnConfig : kOwnInput;
    }
    if (!refusal.isEmpty()) {
        if (sequence_flag)
            *sequence_flag = false;
        lcl::ShowMessage(refusal,
                         file.isEmpty() ? QString() : QStringLiteral("It would write over %1").arg(file));
        return false;
    }
    for (const QString &program : files.programs)
        locate_program(program);
    return true;
}

void Tzarvoform::prepare_batch()
{
    progressform->Memo1->clear();
    file_index = 1;
    twopass_target.clear();
    if (twopass_chosen()) {
        pass_no = 1;
        batch_twopass_running = true;
    } else {
        batch_running = true;
    }
}

void Tzarvoform::start_twopass(const QString &target)
{
    delete_pass_logs();
    // Both passes work on this file and write this target, whatever happens
    // to the list or the settings meanwhile.
    const int row = selected_row();
    twopass_item = row >= 0 ? *item_list.at(row) : vitem(QString());
    twopass_target = target;
    pass_no = 1;
    twopass_running = true;
}

void Tzarvoform::Timer1Timer()
{
    lcl::guard([this] {
        const bool running = Process1->Running();
        // This tick may see the end before the progress window's poller:
        // the job's report comes first, so Convert cannot start a job that
        // takes the place of a report not yet written.
        if (!running && progressform->IdleTimer1->isActive())
            progressform->IdleTimer1Timer();
        set_job_controls(running);

        // A batch whose list holds no row for its next step has ended, even
        // before its first step or while the capture box holds it, so that
        // rows added later start nothing. A started pass 1 still gets its
        // pass 2.
        end_spent_batches();
        if (ivtv_check->isChecked())
            return;
        if (item_list.size() >= file_index && batch_running)
            next_job(file_index);
        if (item_list.size() < file_index)
            batch_running = false;
        if (pass_no <= 2 && twopass_running)
            next_job(file_index);
        if (pass_no > 2)
            twopass_running = false;
        if (batch_twopass_running && (pass_no == 2 || item_list.size() >= file_index))
            next_job(file_index);
    });
}

void Tzarvoform::set_job_controls(bool running)
{
    // Disabling the focused Convert or encoder button makes Qt move the
    // focus on (Convert's goes to Clear), where the next Space after the job
    // would act. It goes back when the job ends, unless the user moved it.
    const bool starts = running && !job_controls_off_;
    const bool ends = !running && job_controls_off_;
    job_controls_off_ = running;
    if (starts)
        focus_before_job_ = focusWidget();
    Convert_Button->setEnabled(!running);
    progressform->set_job_buttons(running);
    RadioGroup1->setEnabled(!running);
    CheckGroup1->setEnabled(!running);
    if (starts)
        focus_moved_to_ = focusWidget();
    // The main window is mostly inactive then: the focus is kept for when
    // it is activated again.
    if (ends && focus_before_job_ && focus_before_job_->isEnabled()
        && focusWidget() == focus_moved_to_)
        focus_before_job_->setFocus();
}

void Tzarvoform::end_spent_batches()
{
    // Before any batch file_index is 0, so even an empty list returns here. With file_index 3, two
    // remaining rows go past this test and end the batch.
    if (item_list.size() >= file_index)
        return;
    batch_running = false;
    if (pass_no != 2)
        batch_twopass_running = false;
}

// Asks the checked encoder's builder for the command. ffmpeg2theora takes no pass number, and with
// nothing checked the result is empty.
QString Tzarvoform::build_command(const QString &input, int row, int pass)
{
    if (ffmpegrad->isChecked())
        return ffmpeg_command(input, row, pass);
    if (mencoderrad->isChecked())
        return mencoder_command(input, row, pass);
    if (fftherad->isChecked())
        return theora_command(input, row);
    return QString();
}

bool Tzarvoform::sequence_may_step()
{
    // The previous job has been reported once the progress window's poller
    // is off again.
    return !Process1->Running() && !progressform->IdleTimer1->isActive();
}

// A step's command, built from the settings and checked as every job is;
// null when refused, which ends the sequence of flag.
QString Tzarvoform::checked_step(const QString &input, int row, int pass, bool &flag,
                                 CommandFiles &files)
{
    const QString command = build_command(input, row, pass);
    files = read_command(command, checked_tool());
    return job_allowed(files, input, &flag) ? command : QString();
}

// Pass 2 of the held file: built and checked before the file of pass 1
// goes, so that a failing step leaves that file.
QString Tzarvoform::pass2_command(bool &flag)
{
    CommandFiles files;
    const QString command = checked_step(twopass_item.path, kTwopassRow, 2, flag, files);
    if (!command.isNull())
        delete_target(files.target);
    return command;
}

void Tzarvoform::skip_line(const QString &target)
{
    // Written to the progress window and to the command memo, so the skipped file is noted in
    // both.
    const QString line =
        QStringLiteral("Skipping file ") + target + QStringLiteral(" because the target exists");
    progressform->Memo1->appendPlainText(line);
    Command_Memo->appendPlainText(line);
}

void Tzarvoform::next_job(int index)
{
    Q_UNUSED(index);
    // A failure while building or starting a step ends that sequence, as
    // Stop would; the error box shows it.
    end_spent_batches();
    if (batch_running && sequence_may_step()) {
        QThread::msleep(500);
        if (!lcl::guard([this] {
                const int row = file_index - 1;
                const QString t = output_name(row);
                if (target_exists(t)) {
                    skip_line(t);
                    ++file_index;
                    return;
                }
                CommandFiles files;
                const QString command = checked_step(item_list.at(row)->path, row, 0, batch_running, files);
                if (command.isNull())
                    return;
                // Nothing existing is written over: the row is skipped, as for
                // an existing target.
                const QStringList existing = existing_writes(files);
                const int no = file_index;
                ++file_index;
                if (!existing.isEmpty())
                    skip_line(existing.first());
                else
                    start_job(command, row, no, item_list.size());
            }))
            batch_running = false;
    }
    if (twopass_running && sequence_may_step()) {
        QThread::msleep(500);
        if (!lcl::guard([this] {
                const int pass = pass_no;
                ++pass_no;
                if (pass == 1) {
                    CommandFiles files;
                    const QString command =
                        checked_step(twopass_item.path, kTwopassRow, 1, twopass_running, files);
                    if (command.isNull())
                        return;
                    start_job(command, kTwopassRow, 1, 1);
                    progressform->Memo1->appendPlainText(QStringLiteral(">>1st pass"));
                } else if (pass == 2) {
                    const QString command = pass2_command(twopass_running);
                    if (command.isNull())
                        return;
                    start_job(command, kTwopassRow, 1, 1);
                    progressform->Memo1->appendPlainText(QStringLiteral(">>2nd pass"));
                }
            }))
            twopass_running = false;
    }
    if (batch_twopass_running && sequence_may_step()) {
        QThread::msleep(500);
        if (!lcl::guard([this] {
                if (pass_no == 1) {
                    const int row = file_index - 1;
                    const QString t = output_name(row);
                    if (target_exists(t)) {
                        skip_line(t);
                        ++file_index;
                    } else {
                        // Pass 2 works on this file and this target, whatever
                        // happens to the list or the settings meanwhile.
                        twopass_item = *item_list.at(row);
                        twopass_target = t;
                        CommandFiles files;
                        const QString command = checked_step(twopass_item.path, kTwopassRow, 1,
                                                             batch_twopass_running, files);
                        if (command.isNull())
                            return;
                        const QStringList existing = existing_writes(files);
                        if (!existing.isEmpty()) {
                            skip_line(existing.first());
                            ++file_index;
                        } else {
                            Command_Memo->appendPlainText(command);
                            pass_no = 2;
                            start_job(command, row, file_index, item_list.size());
                            progressform->Memo1->appendPlainText(QStringLiteral(">>1st pass"));
                        }
                    }
                } else {
                    const QString command = pass2_command(batch_twopass_running);
                    if (command.isNull())
                        return;
                    Command_Memo->appendPlainText(command);
                    pass_no = 1;
                    const int no = file_index;
                    ++file_index;
                    // Rows removed meanwhile leave it the last file of the batch.
                    start_job(command, kTwopassRow, no, qMax(no, int(item_list.size())));
                    progressform->Memo1->appendPlainText(QStringLiteral(">>2nd pass"));
                }
                if (item_list.size() < file_index)
                    batch_twopass_running = false;
            }))
            batch_twopass_running = false;
    }
}
