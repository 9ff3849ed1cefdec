// Any bytes into the generic XML element reader; whatever it accepts must write back to
// text that it accepts again with the same shape.

#include "xmldocument.h"

#include "quietlogging.h"

#include <cstdint>
#include <cstdlib>

namespace {

int countElements(const XML::NodeElementPtr &element)
{
    int count = 1;
    for (const XML::NodeElementPtr &child : element->children())
        count += countElements(child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quietLogging();
    XML::XmlDocument doc;
    if (!doc.readData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))))
        return 0;
    const QByteArray written = XML::XmlDocument::toByteArray(doc.root());
    XML::XmlDocument again;
    if (!again.readData(written) || countElements(again.root()) != countElements(doc.root()))
        std::abort();
    return 0;
}
