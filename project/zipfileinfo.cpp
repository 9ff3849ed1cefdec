#include "zipfileinfo.h"

namespace zip {

ZipFileInfo::~ZipFileInfo() = default;

} // namespace zip
