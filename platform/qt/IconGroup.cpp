#include "IconGroup.h"

#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Hands every request to a plain icon of the folder's pictures, made at the first request.
class IconGroupEngine : public QIconEngine
{
public:
    explicit IconGroupEngine(const QString &folder)
        : Folder(folder)
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Pictures().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Pictures().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Pictures().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Pictures().pixmap(size, scale, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Pictures().availableSizes(mode, state);
    }

    // Asked whenever the icon is set, long before it is shown.
    bool isNull() override { return Decoded ? Decoded->isNull() : QDir(Folder).isEmpty(QDir::Files); }

    QString key() const override { return u"IconGroup"_s; }

    QIconEngine *clone() const override { return new IconGroupEngine(*this); }

private:
    QIcon &Pictures()
    {
        if (!Decoded) {
            Decoded.emplace();
            for (const QString &file : QDir(Folder).entryList(QDir::Files)) {
                // Named as PNG, so that no other image format's plugin is loaded to guess it.
                QImageReader reader(Folder + u'/' + file, "png");
                reader.setAutoDetectImageFormat(false);
                if (const QImage image = reader.read(); !image.isNull())
                    Decoded->addPixmap(QPixmap::fromImage(image));
            }
        }
        return *Decoded;
    }

    QString Folder;
    std::optional<QIcon> Decoded;
};

} // namespace

QIcon IconGroup(const QString &folder)
{
    return QIcon(new IconGroupEngine(folder));
}
