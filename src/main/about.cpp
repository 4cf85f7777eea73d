#include "main/about.h"

#include <QFile>
#include <QStyle>

TAboutDlg *AboutDlg = nullptr;

TAboutDlg::TAboutDlg(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setupUi(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(48, 48));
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
