// The main window's profile handlers: the profiles window and the quick menu.
#include "main/Zarvomat.h"

#include <QAction>

#include "platform/lcl.h"
#include "profiles/ZProfileForm.h"

void Tzarvoform::Save_Profile_ButtonClick()
{
    // FormCreate runs on every click, ahead of init_all; the quick-menu handlers below skip it and
    // do not show the window.
    lcl::guard([&] {
        ProfileForm->FormCreate();
        ProfileForm->init_all(ExtCombo, Command_Memo, ffmpegrad, fftherad, mencoderrad);
        ProfileForm->show();
        ProfileForm->raise();
    });
}

// The clicked quick-menu item holds the profile name exactly as stored; its
// caption shows the same name with each '&' doubled.
static QString clicked_name(QObject *sender)
{
    const auto *action = qobject_cast<QAction *>(sender);
    return action ? action->data().toString() : QString();
}

void Tzarvoform::profile_popc()
{
    lcl::guard([&] {
        const QString name = clicked_name(sender());
        ProfileForm->init_all(ExtCombo, Command_Memo, ffmpegrad, fftherad, mencoderrad);
        ProfileForm->load_profile(name);
    });
}

void Tzarvoform::profile_popd()
{
    lcl::guard([&] {
        const QString name = clicked_name(sender());
        ProfileForm->init_all(ExtCombo, Command_Memo, ffmpegrad, fftherad, mencoderrad);
        ProfileForm->load_theo_profile(name);
    });
}

void Tzarvoform::profile_pope()
{
    lcl::guard([&] {
        const QString name = clicked_name(sender());
        ProfileForm->init_all(ExtCombo, Command_Memo, ffmpegrad, fftherad, mencoderrad);
        ProfileForm->load_menc_profile(name);
    });
}
