#include "TFileStream.h"

#include "QtString.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The current directory as a path. Qt reads it into a buffer of PATH_MAX bytes and gives
// "" when that fails, which would make "/name" of a relative name: a longer path is asked of
// the system without that limit, and a directory that has been removed has no path, nor
// has $PWD unless it still names the same directory. Empty when no true path is known.
QString CurrentDirectory()
{
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    if (path)
        return QFile::decodeName(path.get());
    const QByteArray shellPath = qgetenv("PWD");

    struct stat shellStatus
    {
    };

    struct stat currentStatus
    {
    };

    if (shellPath.startsWith('/') && ::stat(shellPath.constData(), &shellStatus) == 0
        && ::stat(".", &currentStatus) == 0 && shellStatus.st_dev == currentStatus.st_dev
        && shellStatus.st_ino == currentStatus.st_ino)
        return QFile::decodeName(shellPath);
    return {};
}

} // namespace

TFileStream::TFileStream(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    // The system would stop at an embedded NUL and open another file than the one named.
    if (name.contains('\0'))
        throw OpenError(fileName, EINVAL);
    // O_NONBLOCK keeps a FIFO without a writer from holding the program at the open.
    const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        throw OpenError(fileName, errno);

    struct stat status
    {
    };

    int errorCode = 0;
    if (::fstat(handle, &status) != 0)
        errorCode = errno;
    else if (S_ISDIR(status.st_mode))
        errorCode = EISDIR;
    if (errorCode != 0) {
        ::close(handle);
        throw OpenError(fileName, errorCode);
    }
    Handle = handle;
}

TFileStream::~TFileStream()
{
    ::close(Handle);
}

qint64 TFileStream::Size() const
{
    struct stat status
    {
    };

    if (::fstat(Handle, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return status.st_size;
}

qint64 TFileStream::Read(char *buffer, qint64 count)
{
    // One read(2) returns at most about 2 GiB and may stop early on a signal: go on until
    // the count, the end of the file or an error.
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::read(Handle, buffer + done, static_cast<size_t>(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

EFOpenError TFileStream::OpenError(const QString &fileName, int errorCode)
{
    // Expanded the way a path is: absolute, "." and ".." folded, symbolic links left alone.
    // Without a known current directory the name stays as given, which still names the file.
    QString fullPath = fileName;
    if (QDir::isRelativePath(fileName)) {
        if (const QString directory = CurrentDirectory(); !directory.isEmpty())
            fullPath = directory + u'/' + fileName;
    }
    fullPath = QDir::cleanPath(fullPath);
    return FileOpenError(
        ToStringView(fullPath), ToStringView(QString::fromLocal8Bit(std::strerror(errorCode))));
}
