#pragma once

#include <QString>

namespace station {

// The folder of the indicator pictures: C:\pictu-RZ\ on Windows; elsewhere pictu-RZ beside the
// executable (a build tree), or the install layout's data folder (share/station/pictu-RZ), found
// from the executable's folder. Ends with a separator.
QString pictureFolder();

// PictureFolder followed directly by the file name.
QString picturePath(const QString &fileName);

// The file in folder to show fileName from on a screen of the given device pixel ratio: above 1,
// NAME@2x.jpg when it is there, unless NAME.jpg is newer (a user's own picture wins); else NAME.jpg.
QString pictureFileFor(const QString &folder, const QString &fileName, qreal devicePixelRatio);

// One line for --version: where the pictures are read from, and how many of the files that the
// build writes are missing there (the built-in pictures stand in for them).
QString pictureFolderReport();

} // namespace station
