#pragma once
// Maps the ffmpeg dialog's combo choices to option values, with the names
// under which the installed ffmpeg offers its Xvid, H.264, MP3 and AAC
// encoders (found once in "ffmpeg -encoders" and kept in the store).
#include <QString>
#include <memory>

class vprofile {
public:
    // Reads the cached encoder names and probes every blank one. Raises the
    // store's or the process facility's error; nothing is written then.
    explicit vprofile(const QString &name);

    QString name;
    QString xvid_codec; // XVID
    QString avc_codec;  // AVC
    QString aac_codec;  // AAC
    QString mp3_codec;  // MPDREI

    // Each reads its combo of ffmpegform now; the empty text means "leave
    // the option out".
    QString get_vcodec() const;
    QString get_acodec() const;
    QString get_format() const;
    QString get_vbitrate() const;
    QString get_abitrate() const;
    QString get_vsize() const;
    QString get_aspect() const;
    QString get_target() const;
    QString get_samplerate() const;
};

// The vprofile of the latest ffmpeg command build.
extern std::unique_ptr<vprofile> cur_vprofile;
