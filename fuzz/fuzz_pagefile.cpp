// Any bytes as a page file of each kind. A tree the reader accepts must write back to a file
// that reads into the same tree: writing what was read twice gives the same bytes.

#include "mainstructv1.h"
#include "pagefile.h"
#include "xmldocument.h"

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

namespace {

const char *const kFileNames[] = {"main_config.xml", "light_config.xml", "heat_config.xml", "garden.xml"};

QByteArray readAndWrite(const QByteArray &text, const char *fileName)
{
    XML::XmlDocument doc;
    MainStructV1 root;
    root.setFileName(QString::fromLatin1(fileName));
    root.setProjectKind(MainStructV1::kindOfFile(root.fileName()));
    if (doc.readData(text) && doc.root()->name() == QLatin1String("subsystems"))
        PageFile::readPageTree(doc.root(), &root);
    return XML::XmlDocument::toByteArray(PageFile::pageTree(&root));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    if (size < 1)
        return 0;
    // The first byte picks the kind of tree: scene names are kept only in light and heat trees.
    const char *fileName = kFileNames[data[0] % 4];
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QByteArray once = readAndWrite(text, fileName);
    const QByteArray twice = readAndWrite(once, fileName);
    if (once != twice)
        std::abort();
    return 0;
}
