#pragma once

#include <QIODevice>
#include <QString>

namespace station {

// A file that records lines as they come: opened without waiting for a reader, refused when a
// link leads to another user's file, and written a line whole or not at all. A write that
// cannot be taken at once (a full disk, a pipe nobody reads) fails and says why.
class LineFile final : public QIODevice
{
    Q_OBJECT

public:
    enum class Start { Append, Empty };
    // Refused: the path must not be used this way (a link to another user's file, a FIFO that
    // nobody reads); Unwritable: it cannot be written now (no such folder, no permission).
    enum class Opening { Opened, Unwritable, Refused };
    // What has become of the file at the path since it was opened.
    enum class OnDisk { Same, Emptied, Replaced, Gone };
    // OfOwnFiles: a link is followed unless it leads to another user's file; None: never, for a
    // file in a folder that only its user writes, where a link can only be planted.
    enum class Links { OfOwnFiles, None };

    explicit LineFile(QString path, QObject *parent = nullptr);
    ~LineFile() override;

    QString path() const { return m_path; }
    void setLinks(Links links) { m_links = links; }
    // Opens the path for writing; errorString() says why it did not.
    Opening open(Start start);
    void close() override;
    bool isSequential() const override { return true; }
    // Whether it is a file on disk, whose first line can be read and whose size tells.
    bool isRegularFile() const { return m_regular; }
    OnDisk onDisk() const;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    Opening refuse(const QString &why);

    QString m_path;
    QByteArray m_encodedPath;
    int m_descriptor = -1;
    // Of the file opened, to tell it from one put at the path since.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    Links m_links = Links::OfOwnFiles;
    bool m_regular = false;
    // After a cut that could not be taken back (a terminal), the next line starts on its own.
    bool m_cut = false;
};

} // namespace station
