#include "main/helpdlg.h"

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

void THelpForm::Button1Click()
{
    close();
}
