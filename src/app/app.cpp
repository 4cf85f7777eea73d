#include "app/app.h"

#include "main/Zarvomat.h"
#include "main/about.h"
#include "main/gensettings.h"
#include "main/helpdlg.h"
#include "main/info_mplayer.h"
#include "main/outshow.h"
#include "main/progress.h"
#include "profiles/ZProfileForm.h"
#include "settings/ffmpegset.h"
#include "settings/fftheset.h"
#include "settings/mencset.h"

static void create_other_windows();

void create_windows(const QStringList &input_files)
{
    zarvoform = new Tzarvoform(input_files);
    create_other_windows();
}

void create_windows(int argc, char **argv)
{
    QList<QByteArray> input_files;
    for (int i = 1; i < argc; ++i)
        input_files << QByteArray(argv[i]);
    // If this constructor throws, the assignment does not happen: zarvoform stays null and none of
    // the other windows is created.
    zarvoform = new Tzarvoform(input_files);
    create_other_windows();
}

static void create_other_windows()
{
    ffmpegform = new Tffmpegform;
    ProfileForm = new TProfileForm;
    progressform = new Tprogressform;
    infoform = new Tinfoform;
    Output_Form = new TOutput_Form;
    AboutDlg = new TAboutDlg;
    HelpForm = new THelpForm;
    mencset = new Tmencset;
    fftheset = new Tfftheset;
    genSettings = new TgenSettings;
}

// Takes the pointer by reference so that the global itself becomes null afterwards.
template <typename T> static void destroy(T *&w)
{
    delete w;
    w = nullptr;
}

void destroy_windows()
{
    // However the program ends (the error box's Cancel too), a recording
    // must not run on unreached.
    if (progressform)
        progressform->end_recording();
    destroy(genSettings);
    destroy(fftheset);
    destroy(mencset);
    destroy(HelpForm);
    destroy(AboutDlg);
    destroy(Output_Form);
    destroy(infoform);
    destroy(progressform);
    destroy(ProfileForm);
    destroy(ffmpegform);
    destroy(zarvoform);
}
