/*
 * Builds the help window from its form and closes it on Button1's click.
 */
#include "main/helpdlg.h"

#include "platform/lcl.h"

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    lcl::close_by_keys(this, Button1, true);
}

void THelpForm::Button1Click()
{
    lcl::guard([&] { close(); });
}
