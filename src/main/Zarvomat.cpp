#include "main/Zarvomat.h"

#include <QCloseEvent>
#include <QTimer>

#include "main/globals.h"
#include "platform/lcl.h"
#include "platform/process.h"

Tzarvoform *zarvoform = nullptr;
VL item_list;

Tzarvoform::Tzarvoform(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), arguments_(arguments)
{
    setupUi(this);
    Process1 = new TProcess;
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tzarvoform::Timer1Timer);
    FormCreate();
    Timer1->start();
}

Tzarvoform::~Tzarvoform()
{
    delete Process1;
}

void Tzarvoform::closeEvent(QCloseEvent *event)
{
    if (!lcl::guard([this] { FormClose(); })) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void Tzarvoform::FormCreate()
{
    init_globals();
}

void Tzarvoform::FormClose() {}
void Tzarvoform::FormDropFiles(const QStringList &) {}
void Tzarvoform::Open_ButtonClick() {}
void Tzarvoform::Remove_ButtonClick() {}
void Tzarvoform::Clear_Files_ButtonClick() {}
void Tzarvoform::Button2Click() {}
void Tzarvoform::Profile_MenuPopup() {}
void Tzarvoform::load_profile_menu() {}
void Tzarvoform::Normal_menu_itemClick() {}
void Tzarvoform::play_itemClick() {}
void Tzarvoform::Clear_buttonClick() {}
void Tzarvoform::Exit_ButtonClick() { close(); }
void Tzarvoform::MenuItem4Click() { close(); }
void Tzarvoform::MenuItem5Click() {}
void Tzarvoform::MenuItem6Click() {}
void Tzarvoform::ShowInfoItemClick() {}
QString Tzarvoform::output_name(int) { return QString(); }
