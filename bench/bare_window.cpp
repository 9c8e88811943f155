// The yardstick of the start-up benchmark: a Qt window with nothing in it, of the
// calculator window's size, built with the same compiler, flags and Qt.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(549, 443);
    window.show();
    return QApplication::exec();
}
