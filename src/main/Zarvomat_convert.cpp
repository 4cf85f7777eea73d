// Create Command, Convert and the batch and two-pass sequencer.
#include "main/Zarvomat.h"

void Tzarvoform::Create_Command_ButtonClick() {}
void Tzarvoform::Convert_ButtonClick() {}
void Tzarvoform::prepare_batch() {}
void Tzarvoform::start_twopass() {}
void Tzarvoform::Timer1Timer() {}
void Tzarvoform::next_job(int) {}
