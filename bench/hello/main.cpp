// The Qt Widgets hello-world that start-up and memory of the programs are measured against.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Ciao"));
    label.resize(320, 120);
    label.show();
    return QApplication::exec();
}
