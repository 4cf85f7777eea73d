#include "main/about.h"

TAboutDlg *AboutDlg = nullptr;

TAboutDlg::TAboutDlg(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}
