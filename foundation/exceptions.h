#pragma once
// The exception family of the system. Every exception carries a UTF-16 message and can name its
// class, since the logger and the "Except ..." lines of measuring operations write class names.

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(QString message);
  ~Exception() override = default;

  const QString& Message() const { return fMessage; }
  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const char* what() const noexcept override { return fWhat.c_str(); }

 private:
  QString fMessage;
  std::string fWhat;
};

#define QUIVERT_DECLARE_EXCEPTION(Name, Base)                            \
  class Name : public Base {                                             \
   public:                                                               \
    using Base::Base;                                                    \
    QString ClassName() const override { return QStringLiteral(#Name); } \
  }

QUIVERT_DECLARE_EXCEPTION(ECollectionError, Exception);
QUIVERT_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QUIVERT_DECLARE_EXCEPTION(EInvalidArgument, Exception);
QUIVERT_DECLARE_EXCEPTION(ERangeError, Exception);
QUIVERT_DECLARE_EXCEPTION(EConvertError, Exception);
QUIVERT_DECLARE_EXCEPTION(EParserError, Exception);
QUIVERT_DECLARE_EXCEPTION(EStreamError, Exception);
QUIVERT_DECLARE_EXCEPTION(EReadError, EStreamError);
QUIVERT_DECLARE_EXCEPTION(EWriteError, EStreamError);
// A file or folder operation of the system failed (a folder could not be created).
QUIVERT_DECLARE_EXCEPTION(EInOutError, Exception);
QUIVERT_DECLARE_EXCEPTION(EOutOfMemory, Exception);
// Floating-point faults: raised by explicit checks where the original relied on a hardware trap.
QUIVERT_DECLARE_EXCEPTION(EMathError, Exception);
QUIVERT_DECLARE_EXCEPTION(EInvalidOp, EMathError);
QUIVERT_DECLARE_EXCEPTION(EZeroDivide, EMathError);
QUIVERT_DECLARE_EXCEPTION(EOverflow, EMathError);

// Class name of any exception: the system's own ones name themselves, others say what they are.
QString ExceptionClassName(const std::exception& e);
// Message of any exception as UTF-16 text.
QString ExceptionMessage(const std::exception& e);
