#pragma once

// An icon made of the pictures in one resource folder, one picture per size, as an icon
// group of the other platform holds several sizes under one name.

#include <QIcon>
#include <QString>

QIcon IconGroup(const QString &folder);
