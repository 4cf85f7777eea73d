#include "main/Zarvomat.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "main/about.h"
#include "main/globals.h"
#include "main/helpdlg.h"
#include "main/info_mplayer.h"
#include "main/mediainfo.h"
#include "main/progress.h"
#include "platform/errors.h"
#include "platform/lcl.h"
#include "platform/process.h"
#include "platform/xmlconfig.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"

Tzarvoform *zarvoform = nullptr;
VL item_list;

namespace {

// The open-file dialog's filter as description|patterns pairs.
const QString kOpenFilter = QStringLiteral(
    "All Media Files|*.mpg;*.mpeg;*.avi;*.flv;*.wmv;*.ogg;*.ogm;"
    "*.mov;*.rm;*.rmvb;*.dv;*.qt;*.mkv;*.mp4;*.3gp;*.asf;*.mp2;*.mp3;*.wma;*.wav;*.vob"
    "|mpeg|*.mpeg;*.mpg;*.vob|avi|*.avi;*.divx"
    "|flv|*.flv|mp4/3gp|*.mp4;*.3gp;*.3g2|real|*.rm;*rmvb"
    "|Quicktime|*.qt;*.mov|Windows Media|*.wmv;*.wma"
    "|All Files|*.*");

// "Name|*.a;*.b|..." as Qt's "Name (*.a *.b)" entries, in the same order.
// In the filter text *.* stands for every file; Qt would take it literally
// and leave out the names without a dot.
QStringList name_filters(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over description and patterns together; a last part without patterns is dropped.
    // "avi|*.avi;*.divx" becomes "avi (*.avi *.divx)", and "All Files|*.*" becomes "All Files
    // (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return filters;
}

// Qt reads file names as UTF-8 and puts U+FFFD for bytes that are not, so
// such a name would give a row naming a file that does not exist.
bool held_exactly(const QByteArray &name)
{
    // A round trip through QString shows the loss: a lone byte 0xE9 decodes to U+FFFD, which
    // encodes as the three bytes EF BF BD, so the comparison fails.
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

// A path the dialog yields for such a name: its U+FFFD stand for other
// bytes when no file of that very name exists.
bool lost_bytes(const QString &path)
{
    return path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
}

// One message for the names of one addition that cannot be used.
void refuse(const QStringList &names)
{
    // Callers may pass their list unchecked; FormCreate relies on this when all arguments were
    // usable.
    if (names.isEmpty())
        return;
    if (names.size() == 1) {
        lcl::ShowMessage(QStringLiteral("The file \"%1\" cannot be used: its name is not valid "
                                        "UTF-8 text. Please rename it.")
                             .arg(names.first()));
        return;
    }
    QString text = QStringLiteral("These files cannot be used: their names are not valid UTF-8 "
                                  "text. Please rename them.\n");
    for (const QString &name : names)
        text += QStringLiteral("\n\"%1\"").arg(name);
    lcl::ShowMessage(text);
}

// Refuses such names with the reason: Qt's own check would only call them
// not found. Its list leaves out the files they stand for; a typed name
// can still hold U+FFFD.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // One bad name holds back the whole choice: the base accept is not reached, so exec() does not
    // return and no file of this selection is added.
    void accept() override
    {
        QStringList refused;
        for (const QString &path : selectedFiles())
            if (lost_bytes(path))
                refused << path;
        if (refused.isEmpty())
            QFileDialog::accept();
        else
            refuse(refused); // the dialog stays open for another choice
    }

protected:
    // The file name's completion list is a window of its own, which Enter
    // leaves open when it closes the dialog; on screen it would take the
    // next click in the main window for itself.
    void hideEvent(QHideEvent *event) override
    {
        for (QLineEdit *edit : findChildren<QLineEdit *>())
            if (QCompleter *completer = edit->completer())
                completer->popup()->hide();
        QFileDialog::hideEvent(event);
    }
};

// The text after the last '/' or '\' holds something besides blanks and
// control characters.
bool has_name_part(const QString &path)
{
    // With no separator both searches give -1, so mid(0) tests the whole text. "/videos/" and
    // "/videos/ " have no name part, "/videos/a.avi" has one.
    const int sep = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return !lcl::Trim(path.mid(sep + 1)).isEmpty();
}

// show() does nothing for a window that is already visible but covered, so it is also raised and
// given the focus.
void show_window(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

// A long value is shown from its start, as it is read.
void set_field(QLineEdit *field, const QString &text)
{
    // setText leaves the cursor at the end, which scrolls a long text to its tail; moving the
    // cursor to 0 brings the beginning back into view.
    field->setText(text);
    field->setCursorPosition(0);
}

// The dropped local files; refused gets those whose names cannot be held
// exactly, judged by the URL's own bytes.
QStringList local_files(const QMimeData *data, QStringList *refused = nullptr)
{
    QStringList files;
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls()) {
            // Web addresses and other remote URLs are passed over silently; they count neither as
            // files nor as refused.
            if (!url.isLocalFile())
                continue;
            // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and decoding the
            // percent signs restores the original bytes: %E9 becomes the single byte 0xE9, which
            // held_exactly then rejects.
            const QByteArray raw =
                QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            if (held_exactly(raw))
                files << url.toLocalFile();
            else if (refused)
                *refused << url.toLocalFile();
        }
    return files;
}

// Empties the dialog's choice of files and keeps its folder. selectFile
// ignores an empty name, so the name edit and the views are cleared here;
// the edit first, since emptying it selects the folder itself.
void clear_choice(QFileDialog *dialog)
{
    // These are the object names inside Qt's own dialog. If a lookup finds nothing, that part is
    // simply left as it was.
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->clear();
    for (const char *name : {"listView", "treeView"})
        if (auto *view = dialog->findChild<QAbstractItemView *>(QLatin1String(name)))
            if (view->selectionModel())
                view->selectionModel()->clear();
}

} // namespace

// A row and its item always enter together.
static void add_input(QTreeWidget *view, const QString &path)
{
    // Appending to both ends keeps the indexes equal, which Remove, Play and Show Info depend on.
    // The list owns the item, the view owns the row.
    auto *item = new vitem(path);
    item_list.append(item);
    view->addTopLevelItem(new QTreeWidgetItem(QStringList{item->get_name(), item->get_dir()}));
}

static void add_inputs(QTreeWidget *view, const QStringList &paths)
{
    // Paths that end in a separator or in blanks are skipped without a message. Command-line
    // arguments do not pass through here; FormCreate hands them to add_input directly.
    for (const QString &path : paths)
        if (has_name_part(path))
            add_input(view, path);
}

static QList<QByteArray> encoded(const QStringList &names)
{
    // Turns texts into file-name bytes so that both constructors can share the one that takes
    // bytes.
    QList<QByteArray> r;
    for (const QString &name : names)
        r << QFile::encodeName(name);
    return r;
}

Tzarvoform::Tzarvoform(const QStringList &arguments, QWidget *parent)
    : Tzarvoform(encoded(arguments), parent)
{
}

Tzarvoform::Tzarvoform(const QList<QByteArray> &arguments, QWidget *parent)
    : QMainWindow(parent), arguments_(arguments)
{
    setupUi(this);
    lcl::init_edit_controls(this);
    ListView1->setColumnWidth(0, 220);
    // Process1 has no parent to delete it, unlike the timer and menus below, so the destructor and
    // the catch block delete it by hand.
    Process1 = new TProcess;
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tzarvoform::Timer1Timer);

    OpenDialog1 = new OpenFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setViewMode(QFileDialog::Detail);
    OpenDialog1->setSizeGripEnabled(true);
    // The desktop's own dialog would add the chosen files to the recent
    // documents and ignore the detail view.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ShowInfoItem);
    PopupMenu1->addAction(play_item);

    Profile_Menu = new QMenu(this);
    Profile_Menu->setObjectName(QStringLiteral("Profile_Menu"));
    MenuItem2 = Profile_Menu->addMenu(QStringLiteral("ffmpeg"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    fftheo_submenu = Profile_Menu->addMenu(QStringLiteral("ffmpeg2theora"));
    fftheo_submenu->setObjectName(QStringLiteral("fftheo_submenu"));
    mencoder_submenu = Profile_Menu->addMenu(QStringLiteral("mencoder"));
    mencoder_submenu->setObjectName(QStringLiteral("mencoder_submenu"));
    // The submenus are refilled each time the menu is about to open, so profiles saved since the
    // last time show up.
    connect(Profile_Menu, &QMenu::aboutToShow, this, &Tzarvoform::Profile_MenuPopup);

    prio_menu = new QMenu(this);
    prio_menu->setObjectName(QStringLiteral("prio_menu"));
    prio_menu->addAction(Idle_menu_item);
    prio_menu->addAction(Normal_menu_item);
    prio_menu->addAction(high_menu_item);
    prio_menu->addAction(realtime_menu_item);

    connect(Save_Profile_Button, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Profile_Menu->popup(Save_Profile_Button->mapToGlobal(pos)); });
    connect(Convert_Button, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { prio_menu->popup(Convert_Button->mapToGlobal(pos)); });
    // An item view reports this position relative to its viewport, not to the whole widget;
    // mapping from ListView1 itself would shift the menu by the header's height.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos));
    });
    connect(DirectoryEdit1_button, &QAbstractButton::clicked, this, [this] {
        lcl::guard([&] {
            auto *chooser = new QFileDialog(this);
            chooser->setObjectName(QStringLiteral("DirectoryChooser"));
            // open() returns at once, so the chooser has to outlive this handler; it deletes
            // itself when it closes, and the next click makes a new one.
            chooser->setAttribute(Qt::WA_DeleteOnClose);
            chooser->setFileMode(QFileDialog::Directory);
            chooser->setOption(QFileDialog::ShowDirsOnly);
            if (!DirectoryEdit1->text().isEmpty())
                chooser->setDirectory(DirectoryEdit1->text());
            // The field changes when a folder is accepted; cancelling emits no fileSelected and
            // leaves the old text.
            connect(chooser, &QFileDialog::fileSelected, DirectoryEdit1, &QLineEdit::setText);
            chooser->open();
        });
    });

    // When a constructor throws, the object's own destructor does not run. The items that
    // FormCreate may already have added to the global list, and Process1, are therefore released
    // here before the error goes on to main. Children created with this window as parent are
    // deleted by the base class.
    try {
        FormCreate();
    } catch (...) {
        qDeleteAll(item_list);
        item_list.clear();
        delete Process1;
        Process1 = nullptr;
        throw;
    }
    // Started after FormCreate has succeeded, so the first tick finds the globals set and the
    // sequence flags cleared.
    Timer1->start();
}

// item_list is global and outlives the window, so it is emptied as well as its items deleted;
// otherwise it would keep dangling pointers.
Tzarvoform::~Tzarvoform()
{
    qDeleteAll(item_list);
    item_list.clear();
    delete Process1;
}

void Tzarvoform::closeEvent(QCloseEvent *event)
{
    if (!lcl::guard([this] { FormClose(); })) {
        event->ignore();
        return;
    }
    event->accept();
    // Other windows may still be open, and hiding this one does not end the event loop, so it is
    // ended explicitly.
    QCoreApplication::quit();
}

void Tzarvoform::dragEnterEvent(QDragEnterEvent *event)
{
    QStringList refused;
    // A drag holding nothing but unusable names is accepted too; if it were ignored here, no drop
    // would follow and the user would not learn the reason.
    if (local_files(event->mimeData(), &refused).isEmpty() && refused.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void Tzarvoform::dropEvent(QDropEvent *event)
{
    QStringList refused;
    const QStringList files = local_files(event->mimeData(), &refused);
    if (files.isEmpty() && refused.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Usable files are added at once even when others of the same drop are refused; with an empty
    // list the call adds nothing.
    FormDropFiles(files);
    // After the drop has ended: the source waits for it meanwhile.
    if (!refused.isEmpty())
        QTimer::singleShot(0, this, [refused] { lcl::guard([&] { refuse(refused); }); });
}

// Runs inside the constructor: its errors end start-up.
void Tzarvoform::FormCreate()
{
    // Has to come first: confpath, used right below, is one of the globals that must be set before
    // the settings are opened.
    init_globals();
    {
        // The inner block ends the life of cfg before load_profile_menu opens the same settings
        // file with an object of its own.
        TXMLConfig cfg(confpath);
        const QString outpath = cfg.GetValue(QStringLiteral("OUTPATH"));
        if (!outpath.isEmpty())
            DirectoryEdit1->setText(outpath);
        // A stored "yes" or "no" decides whether the capture box is visible. With no stored value
        // the processes are searched once and the answer is written back, so that later starts can
        // skip the search. Another value leaves the box as the form defines it.
        const QString ivtv = cfg.GetValue(QStringLiteral("IVTV"));
        if (ivtv == QLatin1String("yes")) {
            ivtv_check->setVisible(true);
        } else if (ivtv == QLatin1String("no")) {
            ivtv_check->setVisible(false);
        } else if (ivtv.isEmpty()) {
            const bool found = run_and_scan(QStringLiteral("ivtv"), QStringLiteral("ps -A"));
            cfg.SetValue(QStringLiteral("IVTV"), found ? QStringLiteral("yes") : QStringLiteral("no"));
            ivtv_check->setVisible(found);
        }
        cfg.Close();
    }
    // Unusable arguments do not stop the start: the good ones become rows in their given order and
    // the others are reported in one message afterwards.
    QStringList refused;
    for (const QByteArray &arg : arguments_) {
        if (held_exactly(arg))
            add_input(ListView1, QFile::decodeName(arg));
        else
            refused << QFile::decodeName(arg);
    }
    refuse(refused);
    load_profile_menu();
    const QStringList filters = name_filters(kOpenFilter);
    OpenDialog1->setNameFilters(filters);
    OpenDialog1->selectNameFilter(filters.first());
    // Makes the first argument's row current, so a file given on the command line can be converted
    // without selecting it first.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    batch_running = false;
    twopass_running = false;
    batch_twopass_running = false;
    lcl::set_item_index(ExtCombo, 0);
}

// Runs from closeEvent, which keeps the window open when this fails.
void Tzarvoform::FormClose()
{
    if (saveoutdir_check->isChecked()) {
        TXMLConfig cfg(confpath);
        cfg.SetValue(QStringLiteral("OUTPATH"), DirectoryEdit1->text());
        cfg.Close();
    } else if (QFile::exists(confpath)) {
        TXMLConfig cfg(confpath);
        cfg.DeleteValue(QStringLiteral("OUTPATH"));
        cfg.Close();
    }
    // Nothing could reach a recording once the program has ended.
    if (progressform)
        progressform->end_recording();
    // An encoder left running may not have read its pass log yet (quitting
    // just as pass 2 starts): the logs wait for the next two-pass or close.
    if (!Process1->Running())
        delete_pass_logs();
}

// Takes names as text, so callers must already have sorted out those whose bytes do not survive;
// dropEvent does this through local_files.
void Tzarvoform::FormDropFiles(const QStringList &files)
{
    lcl::guard([&] { add_inputs(ListView1, files); });
}

void Tzarvoform::Open_ButtonClick()
{
    lcl::guard([&] {
        QStringList files;
        // When the hook is set it supplies the files and the dialog is not shown.
        if (lcl::hooks().open_files) {
            files = lcl::hooks().open_files();
        } else {
            // The same dialog object serves each click, so without this the previous choice would
            // still be filled in.
            clear_choice(OpenDialog1);
            if (OpenDialog1->exec() == QDialog::Accepted)
                files = OpenDialog1->selectedFiles();
        }
        add_inputs(ListView1, files);
        // Runs after a cancelled dialog as well: whenever the list has rows, the first one becomes
        // current.
        if (ListView1->topLevelItemCount() > 0)
            ListView1->setCurrentItem(ListView1->topLevelItem(0));
    });
}

void Tzarvoform::Remove_ButtonClick()
{
    lcl::guard([&] {
        const int i = selected_row();
        if (i < 0 || i >= item_list.size())
            return;
        // takeTopLevelItem passes ownership of the row to the caller, hence the delete. The item
        // at the same index has to go in the same step, or later rows would point at their
        // neighbour's file.
        delete ListView1->takeTopLevelItem(i);
        delete item_list.at(i);
        delete_item(item_list, i);
    });
}

void Tzarvoform::Clear_Files_ButtonClick()
{
    lcl::guard([&] {
        if (item_list.isEmpty())
            return;
        // The view deletes its own rows. qDeleteAll frees the items but leaves their pointers in
        // the list, so clear() must follow. A running two-pass encoding is not affected, since it
        // works on a copy in twopass_item.
        ListView1->clear();
        qDeleteAll(item_list);
        item_list.clear();
    });
}

void Tzarvoform::Button2Click()
{
    lcl::guard([&] {
        const QString ext = ExtCombo->currentText();
        // The settings window receives the current extension before it is shown. mencset is also
        // put on pass 1.
        if (ffmpegrad->isChecked()) {
            ffmpegform->SetExtension(ext);
            show_window(ffmpegform);
        }
        if (mencoderrad->isChecked()) {
            mencset->SetPass(1);
            mencset->SetExtension(ext);
            show_window(mencset);
        }
        if (fftherad->isChecked()) {
            fftheset->SetExtension(ext);
            show_window(fftheset);
        }
    });
}

void Tzarvoform::Profile_MenuPopup()
{
    lcl::guard([&] {
        // load_profile_menu appends, so without clearing first each opening of the menu would list
        // the profiles once more.
        MenuItem2->clear();
        fftheo_submenu->clear();
        mencoder_submenu->clear();
        load_profile_menu();
    });
}

void Tzarvoform::load_profile_menu()
{
    if (!QFile::exists(confpath))
        return;
    struct Tool {
        QMenu *menu;
        QString name;
        void (Tzarvoform::*load)();
    };
    const Tool tools[] = {
        {MenuItem2, QStringLiteral("ffmpeg"), &Tzarvoform::profile_popc},
        {fftheo_submenu, QStringLiteral("ffmpeg2theora"), &Tzarvoform::profile_popd},
        {mencoder_submenu, QStringLiteral("mencoder"), &Tzarvoform::profile_pope},
    };
    TXMLConfig cfg(confpath);
    for (const Tool &tool : tools) {
        for (int slot = 0; slot <= 99; ++slot) {
            const QString name = cfg.GetValue(
                QStringLiteral("profiles/%1/profile%2/NAME").arg(tool.name).arg(slot));
            // Counted in bytes, as the profiles window's lists count them.
            if (name.toUtf8().size() <= 1)
                continue;
            // A single '&' in a caption would mark a mnemonic and not be shown.
            QAction *item = tool.menu->addAction(QString(name).replace(
                QLatin1Char('&'), QStringLiteral("&&")));
            item->setData(name);
            connect(item, &QAction::triggered, this, tool.load);
        }
    }
    cfg.Close();
}

void Tzarvoform::Normal_menu_itemClick()
{
    lcl::guard([&] {
        // The sender tells which priority was chosen. A direct call without a signal has no sender
        // and changes nothing.
        auto *clicked = qobject_cast<QAction *>(sender());
        if (!clicked)
            return;
        // Sets all four, so exactly one stays checked when one of them was clicked; clicking the
        // checked item again leaves it checked instead of switching it off.
        for (QAction *item : {Idle_menu_item, Normal_menu_item, high_menu_item, realtime_menu_item})
            item->setChecked(item == clicked);
    });
}

void Tzarvoform::play_itemClick()
{
    lcl::guard([&] {
        const int i = selected_row();
        if (i < 0 || i >= item_list.size())
            return;
        // Without pipes the player's output goes to the null device.
        TProcess player;
        player.CommandLine = ffplay_bin + QLatin1Char(' ') + quote_path(item_list.at(i)->path);
        // player is a local object that is destroyed when the handler returns, so the call is set
        // to wait until the program has ended.
        player.Options = poWaitOnExit;
        player.Execute();
    });
}

void Tzarvoform::Clear_buttonClick()
{
    lcl::guard([&] { Command_Memo->clear(); });
}

void Tzarvoform::Exit_ButtonClick()
{
    // Goes through closeEvent, so leaving by this button saves the settings just as closing the
    // window does.
    lcl::guard([&] { close(); });
}

void Tzarvoform::MenuItem4Click()
{
    lcl::guard([&] { close(); });
}

void Tzarvoform::MenuItem5Click()
{
    lcl::guard([&] { show_window(HelpForm); });
}

void Tzarvoform::MenuItem6Click()
{
    lcl::guard([&] { show_window(AboutDlg); });
}

void Tzarvoform::ShowInfoItemClick()
{
    lcl::guard([&] {
        const int i = selected_row();
        if (i < 0 || i >= item_list.size())
            return;
        const vitem *item = item_list.at(i);
        if (item->path.isEmpty())
            return;
        // The four names below are references into this list, so it has to stay alive and
        // unchanged until the fields are filled. Its lines hold, in order, the input, duration,
        // video and audio descriptions.
        const QStringList lines = pick_info_lines(media_report(item->path));
        const QString &input = lines.at(0), &duration = lines.at(1), &video = lines.at(2),
                      &audio = lines.at(3);
        Tinfoform *f = infoform;
        set_field(f->vname_info, item->get_name());
        set_field(f->vpath_info, item->get_dir());
        set_field(f->vcodec_info, video_codec_of(video));
        set_field(f->vformat_info, container_of(input));
        // The bit rate is worked out from two lines, the duration line and the video line, while
        // the other values each need one.
        set_field(f->vbitrate_info, bitrate_of(duration, video) + QStringLiteral(" kbit/s"));
        set_field(f->framerate_edit, framerate_of(video) + QStringLiteral(" fps"));
        set_field(f->vsize_info, video_size_of(video));
        set_field(f->vduration_info, duration_of(duration));
        set_field(f->acodec_info, audio_codec_of(audio));
        set_field(f->abitrate_info, audio_bitrate_of(audio) + QStringLiteral(" kb/s"));
        set_field(f->samprate_info, sample_rate_of(audio) + QStringLiteral(" Hz"));
        set_field(f->channel_info, channels_of(audio));
        show_window(infoform);
    });
}

QString Tzarvoform::output_name(int row)
{
    // Pass 2 writes where pass 1 wrote, whatever the directory and the
    // extension read now.
    if (row == kTwopassRow && !twopass_target.isEmpty())
        return twopass_target;
    // For kTwopassRow with no fixed target yet, this gives the copied item, and the path is then
    // built below like that of a normal row; fix_twopass_target uses this for pass 1.
    const vitem *item = row_item(row);
    // Reached when the row was removed or never existed. Callers inside lcl::guard end their
    // action with the error instead of using a path without a name.
    if (!item)
        throw Exception(QStringLiteral("List index (%1) out of bounds").arg(row));
    const QString name = item->get_name();
    // Cuts at the last dot, so earlier dots remain: "trip.part1.avi" with directory /out and
    // extension .mp4 gives /out/trip.part1.mp4. The extension text brings its own dot.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? QString() : name.left(dot);
    return DirectoryEdit1->text() + QLatin1Char('/') + base + ExtCombo->currentText();
}
