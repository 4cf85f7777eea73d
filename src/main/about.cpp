#include "main/about.h"

#include <QFile>
#include <QFontDatabase>
#include <QScrollBar>
#include <QStyle>

#include "platform/lcl.h"

TAboutDlg *AboutDlg = nullptr;

TAboutDlg::TAboutDlg(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setupUi(this);
    lcl::close_by_keys(this, BitBtn1, true);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(48, 48));
    // The system keeps the licence text; the program carries no copy of it.
    QFile gpl(QStringLiteral("/usr/share/common-licenses/GPL-3"));
    if (gpl.open(QIODevice::ReadOnly | QIODevice::Text))
        Memo1->setPlainText(QString::fromUtf8(gpl.readAll()));
    else
        Memo1->setPlainText(QStringLiteral("GNU General Public License, version 3.\n"
                                           "https://www.gnu.org/licenses/gpl-3.0.txt"));
    // The licence is laid out in lines of up to 79 columns: give the memo a
    // fixed-pitch font and room for them, so it reads as written.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics fm(Memo1->font());
    Memo1->setMinimumSize(fm.horizontalAdvance(QString(80, QLatin1Char('x')))
                              + Memo1->verticalScrollBar()->sizeHint().width()
                              + 2 * Memo1->frameWidth() + 8,
                          fm.lineSpacing() * 24);
    adjustSize();
}

void TAboutDlg::Button1Click()
{
    lcl::guard([&] { close(); });
}
