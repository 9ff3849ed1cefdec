// Any bytes as a page file of each kind, through both readers: the streaming one that opens
// project files and the one over an element tree. Both must build the same tree, and a tree
// written back must read into the same tree again (writing it twice gives the same bytes).
// The text a save writes straight from the records must be the element tree's, to the byte.

#include "mainstructv1.h"
#include "pagefile.h"
#include "xmldocument.h"

#include "quietlogging.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

const char *const kFileNames[] = {"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml"};

QByteArray written(const MainStructV1 *root)
{
    const QByteArray text = XML::XmlDocument::toByteArray(PageFile::pageTree(root));
    if (PageFile::pageText(root) != text)
        std::abort();
    return text;
}

QByteArray throughFile(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    QFile file(folder + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    std::unique_ptr<MainStructV1> root(PageFile::readPageFile(folder, fileName));
    return written(root.get());
}

QByteArray throughTree(const QString &fileName, const QByteArray &bytes)
{
    MainStructV1 root;
    root.setFileName(fileName);
    root.setProjectKind(MainStructV1::kindOfFile(fileName));
    XML::XmlDocument doc;
    if (doc.readData(bytes) && doc.root()->name() == QLatin1String("subsystems"))
        PageFile::readPageTree(doc.root(), &root);
    return written(&root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    static QTemporaryDir dir(QStringLiteral("/dev/shm/hearthly-fuzz-pages-XXXXXX"));
    if (size < 1)
        return 0;
    // The first byte picks the kind of tree: scene names are kept only in light and heat trees.
    const QString fileName = QString::fromLatin1(kFileNames[data[0] % 4]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));

    const QByteArray streamed = throughFile(dir.path(), fileName, bytes);
    if (throughTree(fileName, bytes) != streamed)
        std::abort();
    if (throughFile(dir.path(), fileName, streamed) != streamed)
        std::abort();
    return 0;
}
