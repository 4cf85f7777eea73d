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
