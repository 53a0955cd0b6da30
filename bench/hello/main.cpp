// The Qt Widgets hello-world that start-up and memory of the programs are measured against.
// With --fit it lays out its text before it shows, as a window sized by its captions must.
#include <QApplication>
#include <QLabel>
#include <QSize>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Ciao"));
    const QSize size(320, 120);
    label.resize(QApplication::arguments().contains(QStringLiteral("--fit")) ? label.sizeHint().expandedTo(size) : size);
    label.show();
    return QApplication::exec();
}
