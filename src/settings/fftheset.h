#pragma once
#include <QWidget>

#include "ui_fftheset.h"

// The ffmpeg2theora settings dialog. Its controls are the settings: the
// command builder and the profile code read and write them directly.
class Tfftheset : public QWidget, public Ui::Tfftheset {
    Q_OBJECT
public:
    explicit Tfftheset(QWidget *parent = nullptr);
    void SetExtension(const QString &ext);
    void write_profile(const QString &name);

    // The output extension kept for the profile record.
    const QString &get_extension() const { return extension; }
    void set_extension(const QString &ext) { extension = ext; }

public slots:
    void aspect_comboChange();
    void sample_comboChange();

    void size_checkClick();
    void framerate_checkClick();
    void bitrate_checkClick();
    void quali_checkClick();
    void audio_bitrate_checkClick();
    void audio_qual_checkClick();
    void channel_checkClick();
    void custom_checkClick();

    void bitrate_trackChange();
    void bitrate_spinChange();
    void qual_trackChange();
    void qual_spinChange();
    void audio_bitrate_trackChange();
    void audio_bitrate_spinChange();
    void audio_qual_trackChange();
    void audio_qual_spinChange();

    void okBtnClick();
    void resetBtnClick();
    void save_proBtnClick();

private:
    QString extension;
};

extern Tfftheset *fftheset;
