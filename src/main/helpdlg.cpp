#include "main/helpdlg.h"

THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}
