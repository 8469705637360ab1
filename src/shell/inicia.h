#pragma once
// The loader: reads the sign-in option of the settings record and opens the sign-in form or the
// main window; with any other option it stays on the screen alone.
#include "common/ui/forms.h"

class QApplication;

namespace cavoro {

class inicia : public Form {
    Q_OBJECT
public:
    inicia();
    void carrega() override;

private:
    void mostraEnquantoAbre();
};

// Starts the program: the loader decides between the sign-in and the main window.
int iniciaPrograma(QApplication& app);

// Waits for the start's page check of the data files (it runs behind the first window) and names
// the damaged files it found; nothing when it was told already. Tests call it before their folder
// goes.
void aguardaVerificacaoDaPartida();

}  // namespace cavoro
