#pragma once
// Operations menu: stock movements, agenda, ordering app, online store, reports, support and the
// e-mail resale page, with the count of all appointments and of all stock documents. It stays
// open behind the screens it opens; Esc brings the main window forward; the top bar unloads it.
#include "common/ui/menubase.h"

#include <QLineEdit>

namespace cavoro {

class operacional : public MenuBase {
    Q_OBJECT
public:
    operacional();
    void carrega() override;

    Figura* Image4;   // Estoque / XML, F1
    Figura* Image3;   // Agenda, F2
    Figura* Image5;   // Aplicativo, F3
    Figura* Image9;   // Relatórios, F5
    Figura* Image11;  // Suporte, F6
    Rotulo* Image8;   // agenda tile
    Rotulo* Image6;   // stock tile
    Rotulo* n1;       // all appointments
    Rotulo* n2;       // all stock documents
    QLineEdit* x10;   // hidden: the app account id read at load
};

// The refusal of the app button when no app account is configured.
inline const QString kAplicativoNaoConfigurado = QStringLiteral(
    "O aplicativo não está configurado: informe o código do aplicativo (IDAGE) nas configurações da empresa.");

}  // namespace cavoro
