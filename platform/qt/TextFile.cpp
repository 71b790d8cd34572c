#include "TextFile.h"

#include "IcuCodePage.h"
#include "TFileStream.h"
#include "TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

namespace {

// The decoded text straight in a QString, as the memo takes it.
class QStringBuffer : public TextBuffer
{
public:
    char16_t *Resize(std::size_t units) override
    {
        const auto size = qsizetype(units);
        // Reserved exactly first when growing: resize() alone would round the capacity up.
        if (size > Text.size())
            Text.reserve(size);
        Text.resize(size);
        return Units();
    }

    void SetAnsi(std::string_view bytes) override
    {
        Text = MultiByteToWideChar(GetACP(), QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }

    char16_t *Units() override { return reinterpret_cast<char16_t *>(Text.data()); }

    std::size_t Size() const override { return std::size_t(Text.size()); }

    QString Text;
};

} // namespace

QString LoadTextFile(const QString &fileName)
{
    try {
        TFileStream stream(fileName);
        // The length is a signed 32-bit count: a larger file is refused before any memory
        // is taken for it.
        const qint64 size = stream.Size();
        if (size > std::numeric_limits<qint32>::max())
            throw TFileStream::OpenError(fileName, EFBIG);
        QByteArray buffer(size, Qt::Uninitialized);
        // Bytes that a failed read leaves out stay zero and so end the text there.
        const qint64 got = stream.Read(buffer.data(), size);
        std::fill(buffer.begin() + got, buffer.end(), '\0');

        QStringBuffer text;
        DecodeTextFile(std::string_view(buffer.constData(), std::size_t(buffer.size())), text);
        return std::move(text.Text);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory();
    }
}
