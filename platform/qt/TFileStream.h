#pragma once

// A file opened by name for reading, closed when the stream goes away. It only reads: the
// program never writes a file. Linux has no share modes, so other programs may still write
// the file while it is open.

#include "Exceptions.h"

#include <QString>

class TFileStream
{
public:
    // Opens fileName as given, a relative name against the current directory at this moment.
    // The open never blocks: a FIFO or device opens at once and reads as empty. Raises
    // EFOpenError when the name cannot be opened or is a directory.
    explicit TFileStream(const QString &fileName);
    ~TFileStream();

    TFileStream(const TFileStream &) = delete;
    TFileStream &operator=(const TFileStream &) = delete;

    // The length of a regular file; 0 for anything else, whose length is not known up front.
    qint64 Size() const;

    // Reads up to count bytes into buffer and returns how many it got; fewer only at the
    // end of the file or on a read error.
    qint64 Read(char *buffer, qint64 count);

    // "Cannot open file "<full path>". <system text for errorCode>".
    static EFOpenError OpenError(const QString &fileName, int errorCode);

private:
    int Handle = -1;
};
