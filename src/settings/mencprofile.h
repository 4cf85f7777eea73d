#pragma once
// A read-only view of the mencoder dialog's choices: a combo with a custom
// entry yields the paired edit's text while the custom item is chosen.
#include <QString>

class mencprofile {
public:
    explicit mencprofile(const QString &name);

    // Each getter reads the one dialog, mencset.
    QString get_lavc_vcodec() const;
    QString get_lavc_vbitrate() const;
    QString get_xvid_vbitrate() const;
    QString get_x264_vbitrate() const;
    QString get_lavc_acodec() const;
    QString get_lavc_abitrate() const;
    QString get_vsize() const;
    QString get_framerate() const;
    // The mode's index, which is mencoder's vbr number.
    int get_lame_mode() const;
    QString get_lame_bitrate() const;
    QString get_deint() const;

private:
    QString name;
};
