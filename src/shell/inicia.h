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
};

// Starts the program: the loader decides between the sign-in and the main window.
int iniciaPrograma(QApplication& app);

}  // namespace cavoro
