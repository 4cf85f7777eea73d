// The mencoder command line: the options come from the mencoder dialog,
// either generated or from its custom line.
#include "main/Zarvomat.h"

#include "main/globals.h"
#include "platform/process.h"
#include "settings/mencset.h"

namespace {

// Points a custom line at the pass being built: the other pass's number,
// else a 0, becomes this pass's number. Works on a copy of the line.
QString rewrite_pass(QString line, int pass)
{
    const QString wanted = QStringLiteral("pass=") + QString::number(pass);
    const QString other = QStringLiteral("pass=") + QString::number(pass == 1 ? 2 : 1);
    const QString zero = QStringLiteral("pass=0");
    if (contains_text(other, line))
        line.replace(other, wanted, Qt::CaseInsensitive);
    else if (contains_text(zero, line))
        line.replace(zero, wanted, Qt::CaseInsensitive);
    return line;
}

} // namespace

QString Tzarvoform::mencoder_command(const QString &input, int index, int pass)
{
    if (!mencoderrad->isChecked())
        return QString();

    const bool capture = ivtv_check->isChecked();

    QString cmd = mencoder_bin + QLatin1Char(' ')
                  + quote_path(capture ? QStringLiteral("/dev/video0") : input) + QLatin1Char(' ');

    mencset->SetPass(pass);
    if (mencset->custom_line_check->isChecked()) {
        const QString line = mencset->custom_line_edit->text();
        cmd += pass == 1 || pass == 2 ? rewrite_pass(line, pass) : line;
    } else {
        cmd += mencset->createCommand();
    }

    const QString target = capture ? DirectoryEdit1->text() + QLatin1String("/record")
                                         + ExtCombo->currentText()
                                   : output_name(index);
    cmd += QLatin1String(" -o ") + quote_path(target);
    return cmd;
}
