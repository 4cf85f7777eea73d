/*
 * Sets up the help window from its form; Button1Click closes it.
 */
#include "main/helpdlg.h"

#include "platform/lcl.h"

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void THelpForm::Button1Click()
{
    lcl::guard([&] { close(); });
}
