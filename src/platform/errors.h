#pragma once
// Errors raised by the platform layer and the program. Every handler entry
// point catches them through guard() (lcl.h); none may cross Qt's signal or
// event dispatch.
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Failures of the process facility ("Executable not found: ..." and friends).
class EProcess : public Exception {
public:
    using Exception::Exception;
};

// Failures of the configuration store.
class EXMLConfig : public Exception {
public:
    using Exception::Exception;
};

// A text that should have been a number: '"x" is an invalid integer'.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
