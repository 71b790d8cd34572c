#pragma once

// The exception classes of the stand-in library. Every error the program reports is one of
// these: the application's error report shows Message.

#include <QString>

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : Message(std::move(message))
    { }

    const char *what() const noexcept override { return "Exception"; }

    QString Message;
};

// A file could not be opened.
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// An operation that a control refused, such as a text longer than it can hold.
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

// Memory for a buffer or a text could not be had.
class EOutOfMemory : public Exception
{
public:
    EOutOfMemory()
        : Exception(QStringLiteral("Out of memory"))
    { }
};
