// The yardstick of the start-up benchmark: a Qt window with nothing in it, of the
// calculator window's size, built with the same compiler, flags and Qt. With --text it holds
// one line of text as well: the least that reaching the fonts costs (fontconfig, FreeType,
// HarfBuzz), which a window without text never pays.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(549, 443);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel(QStringLiteral("Enter Sp1"), &window);
        label->move(8, 8);
    }
    window.show();
    return QApplication::exec();
}
