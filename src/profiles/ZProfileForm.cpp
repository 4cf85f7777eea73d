#include "profiles/ZProfileForm.h"

TProfileForm *ProfileForm = nullptr;

TProfileForm::TProfileForm(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    FormCreate();
}

void TProfileForm::FormCreate()
{
}

void TProfileForm::init_all(QComboBox *, QPlainTextEdit *, QRadioButton *, QRadioButton *, QRadioButton *) {}
void TProfileForm::load_profile(const QString &) {}
