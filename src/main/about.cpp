#include "main/about.h"

#include <QFile>

TAboutDlg *AboutDlg = nullptr;

TAboutDlg::TAboutDlg(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setupUi(this);
    // The system keeps the licence text; the program carries no copy of it.
    QFile gpl(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    if (gpl.open(QIODevice::ReadOnly | QIODevice::Text))
        Memo1->setPlainText(QString::fromUtf8(gpl.readAll()));
    else
        Memo1->setPlainText(QStringLiteral("GNU General Public License, version 3.\n"
                                           "https://www.gnu.org/licenses/gpl-3.0.txt"));
    adjustSize();
}

void TAboutDlg::Button1Click()
{
    close();
}
