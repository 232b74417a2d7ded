#pragma once

#include <QString>

// The desktop's description of a file type, from the name's extension alone
// (the file is not opened), at most 79 characters.
QString fileTypeDescription(const QString &fileName);
