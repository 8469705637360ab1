#pragma once
// "Importa XML": the small modal dialog of the stock editor that asks for a supplier's NF-e XML
// file and fills the editor with a new entry made from it (stock/nfe_importa.h). A refused file
// is reported and leaves the editor as it was; every way out closes the dialog.
#include "common/ui/forms.h"

#include <QLabel>

namespace cavoro {

// The file dialog of the import ("Arqs. XML" *.xml, "Todos Arqs." *.*), opening in the program
// folder: the chosen path, or nullopt when cancelled. Tests replace it.
EscolheArquivo& escolheXml();

class FrmNFe : public Form {
    Q_OBJECT
public:
    FrmNFe();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Command12: the file choice, then the import of the chosen file.
    void escolhe();
    // Reads the file and fills the editor; always closes the dialog.
    void LerArqNFe(const QString& caminho);

    QPushButton* Command12 = nullptr;  // choose the file
    QPushButton* Command15 = nullptr;  // Volta
};

}  // namespace cavoro
