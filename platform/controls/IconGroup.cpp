#include "IconGroup.h"

#include <QDir>

QIcon IconGroup(const QString &folder)
{
    QIcon icon;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}
