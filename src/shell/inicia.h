#pragma once
class QApplication;

namespace cavoro {
// Starts the program: the loader decides between the sign-in and the main window.
int iniciaPrograma(QApplication& app);
}
