#pragma once

#include <QString>

namespace station {

// What a conversion of a recording did, for the user.
struct ConversionReport
{
    QString failure; // empty when the output was written
    int rows = 0;
    int rowsSkipped = 0;
    qint64 bytesLeftOut = 0;
    int textsCut = 0; // longer than a cell holds
    QString notesFailure; // why the notes beside the recording could not be read
};

} // namespace station
