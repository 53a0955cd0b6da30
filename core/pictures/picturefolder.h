#pragma once

#include <QString>

namespace station {

// The folder of the indicator pictures: C:\pictu-RZ\ on Windows; elsewhere pictu-RZ beside the
// executable, or share/station/pictu-RZ under the install prefix. Ends with a separator.
QString pictureFolder();

// PictureFolder followed directly by the file name.
QString picturePath(const QString &fileName);

} // namespace station
