#include "common/ui/erros.h"
#include "shell/inicia.h"

int main(int argc, char** argv) {
    // Aplicacao: an error no handler caught is logged and shown, and the program goes on.
    cavoro::Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cavoro"));
    return cavoro::iniciaPrograma(app);
}
