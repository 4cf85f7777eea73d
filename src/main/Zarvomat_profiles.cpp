// The main window's profile handlers: the profiles window and the quick menu.
#include "main/Zarvomat.h"

void Tzarvoform::Save_Profile_ButtonClick() {}
void Tzarvoform::profile_popc() {}
void Tzarvoform::profile_popd() {}
void Tzarvoform::profile_pope() {}
