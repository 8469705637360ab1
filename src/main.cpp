#include "shell/inicia.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cavoro"));
    return cavoro::iniciaPrograma(app);
}
